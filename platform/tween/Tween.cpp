/*
 * A light handle over a shared tween node: the setters write into the node and return the handle
 * for chaining, and copies of a handle steer the same tween. Each method copes with an empty
 * handle by doing nothing or reporting false or zero.
 */
#include "platform/tween/Tween.h"

#include <cmath>

namespace Rz {

Tween& Tween::SetEase(Ease ease) {
    if (node_) node_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A negative delay becomes 0, but NaN or infinity leaves the earlier delay in place.
    if (node_ && std::isfinite(seconds)) node_->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
    if (node_) node_->realtime = realtime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (node_) {
        // Any negative count is stored as -1, meaning endless, and 0 is taken as one play.
        node_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        node_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (node_) {
        node_->target = target;
        node_->hasTarget = static_cast<bool>(target);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (node_) node_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (node_) node_->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!node_ || node_->killed) return;
    if (complete && !node_->complete) {
        // An endless tween has no last moment, so it jumps to the end of its first play.
        const float end = node_->loops < 0 ? node_->delay + node_->duration : node_->Span();
        node_->GoTo(end);
        // The jump may already have completed or killed the tween. The flag is set before the
        // callback, so a completing Kill made inside it does not call it again.
        if (!node_->complete && !node_->killed && node_->onComplete) {
            node_->complete = true;
            node_->onComplete();
        }
    }
    node_->killed = true;
}

void Tween::Pause() {
    if (node_) node_->playing = false;
}

void Tween::Play() {
    if (node_) node_->playing = true;
}

void Tween::Restart() {
    // A nested step is driven by its sequence and must not be launched on its own; a killed tween
    // stays dead.
    if (!node_ || node_->killed || node_->nested) return;
    node_->Rewind();
    node_->elapsed = 0;
    node_->complete = false;
    node_->playing = true;
    detail::Launch(node_);
}

bool Tween::IsActive() const {
    return node_ && !node_->killed && !node_->complete && !node_->TargetGone();
}

bool Tween::IsPlaying() const {
    return IsActive() && node_->playing;
}

bool Tween::IsComplete() const {
    return node_ && node_->complete;
}

float Tween::Duration() const {
    return node_ ? node_->duration : 0.f;
}

float Tween::Elapsed() const {
    return node_ ? static_cast<float>(node_->elapsed) : 0.f;
}

}  // namespace Rz
