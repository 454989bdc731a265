#pragma once
// A tween authored in a scene file on its object's transform: scale, local move or local
// rotation to an end value, with its ease, delay and loops (a pulsing label: scale 1.2, yoyo,
// endless). It plays when enabled if `autoPlay`; Play, Pause and Restart are callable by name.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace Rz {

class TweenAnimation final : public Behaviour {
    RZ_COMPONENT(TweenAnimation)

    enum class Kind { Scale = 0, LocalMove = 1, LocalRotate = 2 };

    Kind kind = Kind::Scale;
    Vec3 endValue{1.2f};  // scale, local position, or local Euler angles
    float duration = 0.5f;
    float delay = 0;
    Ease ease = Ease::InOutSine;
    int loops = -1;
    LoopType loopType = LoopType::Yoyo;
    bool autoPlay = false;
    bool ignoreTimeScale = false;

    template <class V>
    void Fields(V& v) {
        v("kind", kind);
        v("endValue", endValue);
        v("duration", duration);
        v("delay", delay);
        v("ease", ease);
        v("loops", loops);
        v("loopType", loopType);
        v("autoPlay", autoPlay);
        v("ignoreTimeScale", ignoreTimeScale);
    }
    static void Methods(MethodTable<TweenAnimation>& m);

    // Starts the tween from the current value, or resumes it when paused.
    void Play();
    void Pause();
    // Back to where it started, then plays from the beginning.
    void Restart();
    bool IsPlaying() const { return tween_.IsPlaying(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Tween Make();
    Tween tween_;
};

}  // namespace Rz
