#include "gameplay/DynamicCameraFollow.h"

void DynamicCameraFollow::Start() {
    if (auto* tagged = Rz::GameObject::FindWithTag("Player")) {
        Rz::Transform* parent = tagged->GetTransform().Parent();
        player = parent ? &parent->GetGameObject() : tagged;
    }
}

void DynamicCameraFollow::LateUpdate() {
    UpdateOffset();
}

void DynamicCameraFollow::UpdateOffset() {
    auto* followed = player.Get();
    if (!followed) return;
    Rz::Transform& f = followed->GetTransform();
    Rz::Vec3 p = f.Position();
    GetTransform().SetPosition(
        {p.x + offset.x, p.y + offset.y + f.LocalScale().y * heightMultiplier, p.z + offset.z});
}
