#pragma once
// Shakes a camera: the car camera when the player's car hits a fence or a building, or (with
// `cameraTransform` set in the scene) the camera of the Rampage rig when a big prop breaks.
// Shakes may overlap; once the last one has ended the camera is back at its rest turn.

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
    // Starts one shake of the camera.
    void Shake();
    int Running() const { return running_; }

    static void Methods(Rz::MethodTable<CameraShake>& m) { m("Shake", &CameraShake::Shake); }

    template <class V>
    void Fields(V& v) {
        v("cameraTransform", cameraTransform);
        v("shakeDuration", shakeDuration);
        v("shakeStrength", shakeStrength);
        v("vibrato", vibrato);
        v("randomness", randomness);
    }

  private:
    int running_ = 0;
    Rz::Quat rest_{1, 0, 0, 0};
};
