/*
 * Builds a tween from the authored fields when first played, then steers it through one stored
 * handle. Play and Restart reuse that tween while it is active; once it has completed or been
 * killed they call Make again, which reads the fields as they are then. A field changed while the
 * tween is active therefore has no effect on it.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace Rz {

void TweenAnimation::Methods(MethodTable<TweenAnimation>& m) {
    m("Play", &TweenAnimation::Play);
    m("Pause", &TweenAnimation::Pause);
    m("Restart", &TweenAnimation::Restart);
}

Tween TweenAnimation::Make() {
    Transform& t = GetTransform();
    Tween tw;
    switch (kind) {
        case Kind::LocalMove:
            tw = Tw::DOLocalMove(t, endValue, duration);
            break;
        case Kind::LocalRotate:
            tw = Tw::DOLocalRotate(t, endValue, duration);
            break;
        default:
            tw = Tw::DOScale(t, endValue, duration);
            break;
    }
    tw.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(ignoreTimeScale);
    return tw;
}

void TweenAnimation::Play() {
    if (tween_.IsActive()) {
        tween_.Play();
        return;
    }
    tween_ = Make();
}

void TweenAnimation::Pause() {
    tween_.Pause();
}

void TweenAnimation::Restart() {
    if (tween_.IsActive()) {
        tween_.Restart();
        return;
    }
    tween_ = Make();
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Play();
}

// Pauses rather than kills, so Play can resume at the same point; with `autoPlay` that happens on
// the next enable.
void TweenAnimation::OnDisable() {
    tween_.Pause();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

}  // namespace Rz
