#pragma once
// Work handed to the main thread from other threads (HTTP results, SDK callbacks); drained once
// per frame at its start. Post is the one operation that may be called from any thread.

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Rz::MainThread {

void Post(std::function<void()> work);
// Runs everything posted so far; called by the frame loop.
void Drain();
// Whether the caller runs on the process's main thread (the one that started the program).
bool IsMainThread();

// `fn` wrapped so that it always runs on the main thread: at once when called there, otherwise
// posted with copies of its arguments (for SDK callbacks that may arrive on any thread).
template <class F>
auto Marshal(F fn) {
    return [fn = std::move(fn)](auto&&... args) {
        if (IsMainThread()) {
            fn(args...);
            return;
        }
        Post([fn, copied = std::make_tuple(std::decay_t<decltype(args)>(args)...)]() mutable {
            std::apply(fn, copied);
        });
    };
}

// Subscribes `fn` to `event` through Marshal; the event's token.
template <class E, class F>
auto AddOnMain(E& event, F fn) {
    return event.Add(Marshal(std::move(fn)));
}

}  // namespace Rz::MainThread
