/*
 * Turns a colliding object with the matching tag half a turn about its own up axis, changing its
 * transform's rotation directly.
 */
#include "gameplay/CustomColliderController.h"

#include "gameplay/GameplayPorts.h"

void CustomColliderController::OnCollisionEnter(const Rz::Collision& collision) {
    if (auto* go = GameplayPorts::Get().CollisionObject(collision)) CollisionWith(*go);
}

void CustomColliderController::CollisionWith(Rz::GameObject& other) {
    if (other.CompareTag(playerTag))
        other.GetTransform().Rotate(Rz::Math::Up, 180.f, Rz::Space::Self);
}
