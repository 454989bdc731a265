// Routines, calls by name and timers of the engine.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

// Runs when an exception leaves a routine's body. Because nothing is thrown on from here, the
// routine ends as if it had returned: ResumeTask sees it as done, and a routine that was waiting
// for it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception");
    }
}

namespace Wait {
Awaiter Seconds(float s) {
    return {{WaitKind::GameSeconds, s, {}}};
}
Awaiter SecondsRealtime(float s) {
    return {{WaitKind::RealSeconds, s, {}}};
}
Awaiter NextFrame() {
    return {{WaitKind::NextFrame, 0, {}}};
}
Awaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0, {}}};
}
Awaiter FixedStep() {
    return {{WaitKind::FixedStep, 0, {}}};
}
Awaiter Until(std::function<bool()> p) {
    return {{WaitKind::Until, 0, std::move(p)}};
}
}  // namespace Wait

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (!owner.GetGameObject().ActiveInHierarchy() || !owner.GetGameObject().IsLive()) {
        Log::Warning("Coroutine '" + name + "' couldn't be started because the game object '" +
                     owner.GetGameObject().Name() + "' is inactive!");
        return {};
    }
    auto task = std::make_unique<Task>();
    task->id = nextTaskId_++;
    task->owner = Ref<Behaviour>(&owner);
    task->name = std::move(name);
    // The task's stack now owns the coroutine frame. ResumeTask destroys it when it finishes,
    // SweepTasks when the task is stopped early.
    task->stack.push_back(routine.Release());
    // This reference survives growth of tasks_, which holds pointers, so the routine may start
    // further routines while it runs.
    Task& t = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle handle{t.id};
    // The body runs up to its first wait before the caller gets the handle, so the task may
    // already be finished by then.
    ResumeTask(t);
    return handle;
}

// Runs a task until it waits, ends or is stopped. The back of the stack is the innermost routine:
// a child it hands over is pushed and started at once, and a finished one is popped so that its
// caller resumes in the same loop. Nesting therefore costs no extra frame.
void Engine::ResumeTask(Task& t) {
    for (;;) {
        Routine::Handle h = t.stack.back();
        h.promise().wait = {};
        t.running = true;
        h.resume();
        t.running = false;
        // The body may have stopped its own task. Its frames stay on the stack for SweepTasks to
        // destroy.
        if (t.stopped) return;
        // Taking the child out of the promise keeps it from being pushed again when the parent
        // next suspends.
        if (auto child = std::exchange(h.promise().child, {})) {
            t.stack.push_back(child);
            continue;
        }
        if (h.done()) {
            h.destroy();
            t.stack.pop_back();
            if (t.stack.empty()) {
                t.finished = true;
                return;
            }
            continue;  // the caller goes on at once
        }
        t.wait = std::move(h.promise().wait);
        // Up to here until holds a duration; it now becomes a point on the matching clock.
        // Seconds(2) at game time 10 gives 12.
        if (t.wait.kind == WaitKind::GameSeconds) t.wait.until += clock_.gameTime;
        if (t.wait.kind == WaitKind::RealSeconds) t.wait.until += clock_.realTime;
        // A suspension that named no wait counts as a wait for the next frame.
        if (t.wait.kind == WaitKind::None) t.wait.kind = WaitKind::NextFrame;
        t.suspendedFrame = clock_.frameCount;
        return;
    }
}

// Resumes the tasks whose wait is over. The two flags select the phase: with both false this is
// the ordinary pass, which serves the frame, time and predicate waits.
void Engine::RunRoutines(bool endOfFrame, bool fixedStep) {
    // The count is fixed first, so routines started during this pass, which have already run to
    // their first wait, are left for a later one. Access is by index because tasks_ may reallocate
    // meanwhile.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = *tasks_[i];
        // A running task is further up the call stack, and resuming a coroutine that is not
        // suspended is undefined behaviour.
        if (t.stopped || t.finished || t.running) continue;
        bool ready = false;
        switch (t.wait.kind) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::FixedStep:
                ready = fixedStep;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && !fixedStep && clock_.frameCount > t.suspendedFrame;
                break;
            case WaitKind::GameSeconds:
                // The frame check makes even Seconds(0) wait for a later frame.
                ready = !endOfFrame && !fixedStep && clock_.frameCount > t.suspendedFrame &&
                        clock_.gameTime + kTimeEpsilon >= t.wait.until;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && !fixedStep && clock_.frameCount > t.suspendedFrame &&
                        clock_.realTime + kTimeEpsilon >= t.wait.until;
                break;
            case WaitKind::Until:
                ready = !endOfFrame && !fixedStep && clock_.frameCount > t.suspendedFrame &&
                        (!t.wait.predicate || t.wait.predicate());
                break;
            case WaitKind::None:
                ready = !endOfFrame && !fixedStep;
                break;
        }
        if (ready && t.owner) ResumeTask(t);
        // Tested after the resume as well, since the routine may have destroyed its own owner.
        if (!t.owner) t.stopped = true;
    }
}

// Stops the owner's tasks that pass both filters; a null name and an id of 0 each match
// everything. Tasks are only marked, because the caller may be one of these routines and its frame
// must outlive the call.
void Engine::StopRoutines(Behaviour& owner, const std::string* name, uint64_t id) {
    for (auto& t : tasks_) {
        if (t->stopped || t->finished || t->owner.Get() != &owner) continue;
        if (name && t->name != *name) continue;
        if (id && t->id != id) continue;
        t->stopped = true;
    }
}

// Frees finished and stopped tasks, leaving running ones for a later sweep. It must not be called
// while RunRoutines loops, as erasing would invalidate that loop's count and indices.
void Engine::SweepTasks() {
    auto it = std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<Task>& t) {
        if (t->running) return false;
        if (!t->stopped && !t->finished) return false;
        for (auto h : t->stack)
            h.destroy();
        t->stack.clear();
        return true;
    });
    tasks_.erase(it, tasks_.end());
}

// ---------------------------------------------------------------- calls by name and timers

void Engine::AddInvoke(Behaviour& owner, const std::string& name, float delay, float period) {
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Behaviour>(&owner);
    inv->name = name;
    // A negative delay counts as 0. The due time is on the game clock, so it follows game time and
    // not real time.
    inv->due = clock_.gameTime + std::max(0.f, delay);
    inv->period = period;
    invocations_.push_back(std::move(inv));
}

// Only marks the entries, as RunTimers may be in the middle of its loop; it erases them once that
// loop is over.
void Engine::CancelInvokes(Behaviour& owner, const std::string* name) {
    for (auto& inv : invocations_)
        if (inv->target.Get() == &owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool Engine::HasInvoke(const Behaviour& owner, const std::string* name) const {
    for (auto& inv : invocations_)
        if (!inv->cancelled && inv->target.Get() == &owner && (!name || inv->name == *name))
            return true;
    return false;
}

void Engine::RunTimers() {
    const double now = clock_.gameTime + kTimeEpsilon;
    const double realNow = clock_.realTime + kTimeEpsilon;

    // Calls by name, earliest first; calls made by them wait for their own due time.
    for (int guard = 0; guard < 10000; ++guard) {
        // Each round searches afresh, since the last call may have added or cancelled entries; on
        // equal due times the one added first wins. The round limit ends the pass even if a method
        // keeps invoking itself with no delay.
        Invocation* next = nullptr;
        for (auto& inv : invocations_)
            if (!inv->cancelled && inv->due <= now && (!next || inv->due < next->due))
                next = inv.get();
        if (!next) break;
        Behaviour* target = next->target.Get();
        if (!target) {
            next->cancelled = true;
            continue;
        }
        std::string name = next->name;
        // Settled before the call, so the method can cancel its own repetition. Late repeats are
        // caught up one by one: due 1.0 with period 0.5 at time 2.1 runs for 1.0, 1.5 and 2.0,
        // then waits for 2.5.
        if (next->period > 0)
            next->due += next->period;
        else
            next->cancelled = true;
        const MethodEntry* m = target->Type().methods.Find(name);
        if (!m || m->IsRoutine()) {
            Log::Error("Trying to Invoke method: " + target->Type().name + "." + name +
                       " couldn't be called.");
            // Drops every pending call of this name on the target, so a repeating one does not log
            // the error each period.
            CancelInvokes(*target, &name);
            continue;
        }
        m->call(*target, CallArg{});
    }
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](auto& i) { return i->cancelled; }),
                       invocations_.end());

    // Plain timers (delayed destruction, scheduled calls).
    std::vector<Timer> due;
    auto keep = std::partition(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.due > (t.realtime ? realNow : now);
    });
    // Due timers leave timers_ before any is called, so a timer added by a callback waits for the
    // next RunTimers and cannot disturb this loop.
    std::move(keep, timers_.end(), std::back_inserter(due));
    timers_.erase(keep, timers_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& t : due)
        if (!t.hasOwner || t.owner) t.call();
}

// ---------------------------------------------------------------- Behaviour

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::BumpComponentsVersion();
    GameObject& go = GetGameObject();
    // Otherwise only the flag is stored, and no enable or disable step runs now.
    if (!go.IsLive() || !go.ActiveInHierarchy() || !awoken_) return;
    if (enabled)
        Engine::Current().Enable(*this);
    else
        Engine::Current().Disable(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return live_;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // With an empty name, this routine is stopped through its handle or StopAllCoroutines, not by
    // its method name.
    return Engine::Current().StartRoutine(*this, std::move(routine), "");
}

RoutineHandle Behaviour::StartCoroutine(const std::string& name) {
    const MethodEntry* m = Type().methods.Find(name);
    if (!m || !m->IsRoutine()) {
        Log::Error("Coroutine '" + name + "' couldn't be started: " + Type().name +
                   " has no routine of that name");
        return {};
    }
    return Engine::Current().StartRoutine(*this, m->routine(*this), name);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    // An empty handle must be ignored here: id 0 would switch the filter off and stop all routines
    // of this behaviour.
    if (handle) Engine::Current().StopRoutines(*this, nullptr, handle.id);
}

void Behaviour::StopCoroutine(const std::string& name) {
    Engine::Current().StopRoutines(*this, &name, 0);
}

void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutines(*this, nullptr, 0);
}

void Behaviour::Invoke(const std::string& name, float delay) {
    Engine::Current().AddInvoke(*this, name, delay, 0);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float period) {
    if (period <= 0) {
        Log::Error("InvokeRepeating of " + name + " needs a period above 0; called once");
        // A period of 0 makes RunTimers treat the entry as a single call.
        period = 0;
    }
    Engine::Current().AddInvoke(*this, name, delay, period);
}

void Behaviour::CancelInvoke() {
    Engine::Current().CancelInvokes(*this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& name) {
    Engine::Current().CancelInvokes(*this, &name);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return Engine::Current().HasInvoke(*this, &name);
}

bool Behaviour::IsInvoking() const {
    return Engine::Current().HasInvoke(*this, nullptr);
}

// Returns whether the method exists, not whether it succeeded: a routine that could not be started
// still gives true. Routines do not receive the argument.
bool Behaviour::SendMessage(const std::string& name, const CallArg& arg) {
    const MethodEntry* m = Type().methods.Find(name);
    if (!m) return false;
    if (m->IsRoutine())
        StartCoroutine(name);
    else
        m->call(*this, arg);
    return true;
}

}  // namespace Rz
