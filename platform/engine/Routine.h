#pragma once
// Timed routines: C++20 coroutines that belong to a behaviour and resume from the frame loop.
//
//   Routine Blink() {
//       for (;;) { co_await Wait::Seconds(0.5f); Toggle(); }
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. It resumes after Update (or after render, for
// Wait::EndOfFrame) and ends when its behaviour's object is deactivated or destroyed. A routine
// may `co_await` another Routine, which runs to its end before the caller continues.
// Member-function routines may use `this`; lambdas must not capture locals by reference.
// g++ 12 destroys some temporaries of a co_await expression twice: a predicate lambda that
// captures an owning value (a shared_ptr) must be bound to a named awaiter first:
//   auto done = Wait::Until([req] { return req->IsDone(); });
//   co_await done;

#include <coroutine>
#include <functional>
#include <utility>

namespace Rz {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, FixedStep };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game or real clock value to reach
    std::function<bool()> predicate;  // for Until
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // a nested routine to run first

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await OtherRoutine()` runs the other routine to its end first.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept { parent.promise().child = child; }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle h_;
};

// What a routine can wait for.
namespace Wait {

struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Seconds of game time: stretched by the time scale, stopped at time scale 0.
Awaiter Seconds(float seconds);
// Seconds of real (unscaled) time.
Awaiter SecondsRealtime(float seconds);
Awaiter NextFrame();
// After the frame has been rendered.
Awaiter EndOfFrame();
// After the next fixed (physics) step.
Awaiter FixedStep();
// Until `predicate` holds; checked once a frame, after Update.
Awaiter Until(std::function<bool()> predicate);

}  // namespace Wait

// Identifies a running routine for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Rz
