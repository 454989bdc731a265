/*
 * Works out where a tween stands at a given time. GoTo turns the time into a loop index and a
 * fraction of that loop, lets Apply write the value, then raises the callbacks. The position comes
 * from the time passed in, not from the previous call, so a sequence can move a step forwards or
 * back.
 */
#include "platform/tween/TweenNode.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace Rz::detail {

void TweenNode::GoTo(float time) {
    if (killed) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    if (time < delay) {
        if (started) Apply(0, 0);  // a sequence stepped back over this node
        return;
    }
    if (!started) {
        started = true;
        Begin();
        // Checked again because Begin may run a supplied function, which could kill the tween or
        // destroy its target.
        if (killed || TargetGone()) {
            killed = true;
            return;
        }
    }
    const float local = time - delay;
    int loop = 0;
    float within = 0;
    // Frame times summed in floating point fall a hair short of round numbers: a tween due
    // to end on this frame ends on it.
    constexpr float kSlack = 1e-5f;
    const bool finished = loops >= 0 && local + kSlack >= duration * static_cast<float>(loops);
    // Without a length there is nothing to divide by, so it goes straight to the end of its last
    // loop.
    if (duration <= 0) {
        within = 1;
        loop = std::max(0, loops - 1);
    } else if (finished) {
        // With duration 0.5 and 2 loops, a local time of 1.0 would floor to loop 2, which does not
        // exist; this gives loop 1 at its end. Under Yoyo loop 1 is odd, so the fraction 1 becomes
        // 0 and the tween ends on its start value.
        loop = loops - 1;
        within = duration;
    } else {
        loop = static_cast<int>(std::floor(local / duration));
        within = local - duration * static_cast<float>(loop);
    }
    float fraction = duration > 0 ? within / duration : 1.f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    Apply(fraction, loop);
    if (killed) return;
    if (onUpdate) onUpdate();
    // `complete` stops OnComplete from being raised again on later calls, until Rewind clears it.
    if ((finished || (duration <= 0 && loops >= 0)) && !complete) {
        complete = true;
        if (onComplete) onComplete();
    }
}

bool TweenNode::TargetIs(const Object* object) const {
    const Object* t = hasTarget ? target.Get() : nullptr;
    if (!t || !object) return false;
    if (t == object) return true;
    auto* c = dynamic_cast<const Component*>(t);
    return c && static_cast<const Object*>(&c->GetGameObject()) == object;
}

void TweenNode::Rewind() {
    if (started && !killed && !TargetGone()) Apply(0, 0);
    complete = false;
}

}  // namespace Rz::detail
