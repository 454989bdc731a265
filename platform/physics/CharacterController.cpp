/*
 * Gives the character mover its capsule and passes its movement on to the physics world, which
 * does the sweeping, stepping and sliding. The resulting flags come back from Move().
 */
#include "platform/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeTriangles.h"

namespace Rz {

int CharacterController::Move(Vec3 delta) {
    if (!Math::IsFinite(delta)) {
        Log::Error("CharacterController.Move on " + GetGameObject().Name() +
                   ": the displacement is not a finite number; ignored");
        return CollisionNone;
    }
    // With no world running there is nothing to collide with, so the object is just shifted by the
    // whole delta.
    if (auto* w = PhysicsWorld::Find()) return w->MoveCharacter(*this, delta);
    GetTransform().SetPosition(GetTransform().Position() + delta);
    return CollisionNone;
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::AppendTriangles(std::vector<Vec3>&, std::vector<int>&) const {
    // A mover is never part of the static scene.
}

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(Vec3 scale,
                                                                   std::string& error) const {
    const Vec3 s = glm::abs(scale);
    // The capsule stands along y, so y scales the height and the wider of x and z the radius.
    const float r = radius_ * std::max(s.x, s.z);
    const float h = height_ * s.y;
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 0) {
        error = "character mover radius must be positive";
        return nullptr;
    }
    // Bullet's height leaves out the caps: the default height 2 and radius 0.5 give a cylinder of
    // 1.
    return std::make_unique<btCapsuleShape>(r, std::max(0.f, h - 2 * r));
}

}  // namespace Rz
