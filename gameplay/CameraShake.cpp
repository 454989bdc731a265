#include "gameplay/CameraShake.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Engine.h"

void CameraShake::Start() {
    // The car camera is the vehicle rig's; a scene may name another camera instead.
    if (!cameraTransform.Get()) cameraTransform = GameplayPorts::Get().VehicleCamera();
}

void CameraShake::OnCollisionEnter(const Rz::Collision& collision) {
    if (auto* go = GameplayPorts::Get().CollisionObject(collision)) CollisionWith(*go);
}

void CameraShake::CollisionWith(Rz::GameObject& other) {
    if (!other.CompareTag("Fence") && !other.CompareTag("Destructable")) return;
    Shake();
}

void CameraShake::Shake() {
    auto* cam = cameraTransform.Get();
    if (!cam) return;
    Rz::Transform& t = cam->GetTransform();
    if (running_ == 0) rest_ = t.LocalRotation();
    ++running_;
    GameplayPorts::Get().ShakeRotation(t, shakeDuration, shakeStrength, vibrato, randomness);
    // Overlapping shakes each take off only their own offset, which leaves a trace of the
    // others' turns: just after the last one has ended the camera is put back at rest.
    Rz::Engine::Current().Schedule(
        shakeDuration + 0.1f,
        [this] {
            if (--running_ > 0) return;
            running_ = 0;
            if (auto* c = cameraTransform.Get()) c->GetTransform().SetLocalRotation(rest_);
        },
        false, Rz::Ref<Rz::Object>(this));
}
