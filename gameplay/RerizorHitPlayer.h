#pragma once
// A wandering tornado's senses and touch: every 0.3 s it looks for the player's car within
// `detectionRadius` (on the layers of `playerLayer`) and tells the DetectionManager when it
// finds or loses it; a touch of the car shakes the camera, vibrates, and loses the level.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class RerizorHitPlayer : public Rz::Behaviour {
    RZ_COMPONENT(RerizorHitPlayer)
    Rz::Ref<Rz::GameObject> HitEffect;  // template
    Rz::Ref<Rz::GameObject> _player;
    float detectionRadius = 30;
    int playerLayer = -1;
    bool isPlayerDetected = false;

    void Initialize(Rz::GameObject* Player);
    void CheckForPlayer();
    void OnTriggerEnter(Rz::Collider& other) override;
    void HitBy(Rz::GameObject& other);

    // Shakes `camera` for `duration` s by up to `magnitude`, turning it about the vertical
    // axis through `orbitCentre` (when given) at `orbitSpeed` degrees a second; then puts it
    // back where it was.
    static Rz::Routine ShakeAndOrbit(Rz::Ref<Rz::GameObject> camera, float duration,
                                     float magnitude, bool hasCentre, Rz::Vec3 orbitCentre,
                                     float orbitSpeed);

    static void Methods(Rz::MethodTable<RerizorHitPlayer>& m) {
        m("CheckForPlayer", &RerizorHitPlayer::CheckForPlayer);
    }

    template <class V>
    void Fields(V& v) {
        v("HitEffect", HitEffect);
        v("detectionRadius", detectionRadius);
        v("playerLayer", playerLayer);
        v("isPlayerDetected", isPlayerDetected);
    }
};
