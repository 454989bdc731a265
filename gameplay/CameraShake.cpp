#include "gameplay/CameraShake.h"

#include "gameplay/GameplayPorts.h"

void CameraShake::Start() {
    cameraTransform = GameplayPorts::Get().VehicleCamera();
}

void CameraShake::OnCollisionEnter(const Rz::Collision& collision) {
    if (auto* go = GameplayPorts::Get().CollisionObject(collision)) CollisionWith(*go);
}

void CameraShake::CollisionWith(Rz::GameObject& other) {
    if (!other.CompareTag("Fence") && !other.CompareTag("Destructable")) return;
    if (auto* cam = cameraTransform.Get())
        GameplayPorts::Get().ShakeRotation(cam->GetTransform(), shakeDuration, shakeStrength,
                                           vibrato, randomness);
}
