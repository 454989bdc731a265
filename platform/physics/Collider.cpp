/*
 * Ties a collider's enabled state and shape data to the physics world. Enabling registers it,
 * disabling unregisters it, and a setter that changes the shape ends in ShapeChanged(), which has
 * the world rebuild it.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Rz {

Collider::~Collider() = default;

void Collider::OnEnable() {
    inWorld_ = true;
    if (auto* w = PhysicsWorld::Find())
        w->Register(*this);
    else
        Log::Warning(std::string(Type().name) + " on " + GetGameObject().Name() +
                     " has no physics world (add a PhysicsWorld module to the engine)");
}

void Collider::OnDisable() {
    inWorld_ = false;
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A solid can be part of a body's shape while a trigger has its own Bullet object, so the flag
    // needs a rebuild.
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    if (!Math::IsFinite(center)) {
        Log::Error("Collider centre on " + GetGameObject().Name() + " is not finite; ignored");
        return;
    }
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->BulletBody())
            return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    // Outside the world there is nothing to rebuild; OnEnable() registers the collider with its
    // current data.
    if (!inWorld_) return;
    if (auto* w = PhysicsWorld::Find()) w->Refresh(*this);
}

Mat4 Collider::CenterMatrix() const {
    // The offset is applied first, so the object's scale and rotation act on it: centre (0, 1, 0)
    // at scale 2 lies 2 units along the object's up axis.
    return GetTransform().LocalToWorld() * glm::translate(Mat4(1), center_);
}

}  // namespace Rz
