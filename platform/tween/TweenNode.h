#pragma once
// The state behind a Tween handle: timing (delay, duration, loops, ease, clock), the target
// whose destruction ends it, callbacks, and how it moves its values. A node runs on its own
// (in the tween module) or as a step of a sequence, which then drives its clock.

#include <functional>
#include <limits>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace Rz {

enum class LoopType { Restart, Yoyo };

namespace detail {

class TweenNode : public std::enable_shared_from_this<TweenNode> {
  public:
    virtual ~TweenNode() = default;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Default;
    bool realtime = false;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onUpdate, onComplete;

    double elapsed = 0;  // since the delay began (running on its own)
    bool playing = true;
    bool killed = false;
    bool complete = false;
    bool started = false;  // start values taken
    bool nested = false;   // a step of a sequence
    bool listed = false;   // in the module's list of running tweens

    // Delay plus every loop; infinite for endless loops.
    float Span() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return delay + duration * static_cast<float>(loops);
    }
    bool TargetGone() const { return hasTarget && !target.Get(); }
    // Its target is `object`, or a component of `object` (a transform's tweens are the
    // object's tweens).
    bool TargetIs(const Object* object) const;

    // Puts the node at `time` seconds since its delay began: takes start values the first time
    // it passes its delay, applies its values, raises OnUpdate and, at the end, OnComplete. A
    // node whose target was destroyed is killed without touching anything.
    void GoTo(float time);
    // Back to before its start, so a restarted sequence plays the step afresh.
    virtual void Rewind();

  protected:
    // Reads the start values (the first time the node runs, after its delay).
    virtual void Begin() {}
    // Applies the values at `fraction` of one loop (0..1, not yet eased), with `loop` the
    // index of the loop being played.
    virtual void Apply(float fraction, int loop) = 0;
};

// A node whose Begin and Apply are functions: every value tween is one.
class FunctionNode final : public TweenNode {
  public:
    std::function<void()> begin;
    std::function<void(float eased)> apply;

  protected:
    void Begin() override {
        if (begin) begin();
    }
    void Apply(float fraction, int) override {
        if (apply) apply(EaseValue(ease, fraction));
    }
};

// Registers a new node with the current engine's tween module (logged once when there is
// none: the tween then never runs).
void Launch(const std::shared_ptr<TweenNode>& node);

}  // namespace detail
}  // namespace Rz
