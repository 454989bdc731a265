/*
 * Removes its object 2 seconds after being enabled and, until then, turns its up axis away from
 * the main camera within the x-y plane.
 */
#include "gameplay/LookAtCamera.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/GameObject.h"

void LookAtCamera::OnEnable() {
    Rz::Destroy(GetGameObject(), 2.f);
}

void LookAtCamera::LateUpdate() {
    auto* cam = GameplayPorts::Get().MainCamera();
    if (!cam) return;
    Rz::Vec3 c = cam->GetTransform().Position();
    Rz::Vec3 o = GetTransform().Position();
    Rz::Vec3 up{-(c.x - o.x), -(c.y - o.y), 0};
    // A near-zero vector has no direction, so the current rotation is kept.
    if (glm::length(up) > 1e-6f) GetTransform().SetUp(up);
}
