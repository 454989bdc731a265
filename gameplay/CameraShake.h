#pragma once
// Shakes the car camera when the player's car hits a fence or a building.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class CameraShake : public Rz::Behaviour {
    RZ_COMPONENT(CameraShake)
    Rz::Ref<Rz::GameObject> cameraTransform;
    float shakeDuration = 0.5f;
    float shakeStrength = 1;
    int vibrato = 10;
    float randomness = 90;

    void Start() override;
    void OnCollisionEnter(const Rz::Collision& collision) override;
    void CollisionWith(Rz::GameObject& other);

    template <class V>
    void Fields(V& v) {
        v("shakeDuration", shakeDuration);
        v("shakeStrength", shakeStrength);
        v("vibrato", vibrato);
        v("randomness", randomness);
    }
};
