/*
 * Holds the settings of a body in fields and copies them into the Bullet body while there is one,
 * so setters also work with no live body. Enabling and disabling only register with the physics
 * world; code here uses body_ but does not create or free it. Forces, torques and velocities go
 * straight to Bullet, while placement goes through the world's Teleport or, for a kinematic body,
 * through the transform. Calls that change motion also wake the body, because Bullet does not move
 * a sleeping one.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace Rz {

namespace {
btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Our drag is a rate per second (v' = -drag v); Bullet's damping is the fraction lost per second.
float Damping(float drag) {
    return Math::Clamp(1.f - std::exp(-std::max(0.f, drag)), 0.f, 1.f);
}
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    if (auto* w = PhysicsWorld::Find())
        w->Register(*this);
    else
        Log::Warning("Rigidbody on " + GetGameObject().Name() +
                     " has no physics world (add a PhysicsWorld module to the engine)");
}

void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

// `what` is the name of the calling setter, for the log. Callers return on false, before any field
// or body has changed, so one bad value cannot spread through the simulation.
bool Rigidbody::CheckFinite(Vec3 v, const char* what) const {
    if (Math::IsFinite(v)) return true;
    Log::Error(std::string("Rigidbody.") + what + " on " + GetGameObject().Name() +
               ": the value is not a finite number; ignored");
    return false;
}

// Safe to call at any time: with no body the fields simply keep their values. It pushes every
// setting rather than the changed one, so setters need not know which Bullet calls depend on them.
void Rigidbody::ApplyProperties() {
    if (!body_) return;
    auto* w = PhysicsWorld::Find();
    const Vec3 g = w ? w->Gravity() : Vec3(0, -9.81f, 0);
    // setGravity takes an acceleration, not a force, so mass plays no part here.
    body_->setGravity(useGravity_ && !isKinematic_ ? Bt(g) : btVector3(0, 0, 0));
    body_->setDamping(Damping(drag_), Damping(angularDrag_));
    // A factor of 0 cancels motion on that world axis and 1 leaves it free. Constraints of 80
    // (FreezeRotationX and FreezeRotationZ, 16 + 64) give an angular factor of (0, 1, 0): the body
    // turns about Y only.
    auto axis = [&](int bit) { return (constraints_ & bit) ? 0.f : 1.f; };
    body_->setLinearFactor(
        btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
    body_->setAngularFactor(
        btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("Rigidbody.SetMass on " + GetGameObject().Name() +
                   ": mass must be a positive number (got " + std::to_string(mass) + "); ignored");
        return;
    }
    mass_ = mass;
    // A kinematic body keeps its Bullet mass properties untouched; the new mass stays in mass_.
    if (body_ && !isKinematic_) {
        btVector3 inertia(0, 0, 0);
        if (body_->getCollisionShape())
            body_->getCollisionShape()->calculateLocalInertia(mass, inertia);
        // Bullet reads zero inertia as infinite, so the body would never turn. The fallback is a
        // tenth of the mass per axis (mass 10 gives 1), and the negated test also catches NaN.
        if (!(inertia.length2() > 0)) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        body_->setMassProps(mass, inertia);
        // setMassProps changes the local inertia only; this refreshes the world-space tensor that
        // torque impulses use.
        body_->updateInertiaTensor();
        ApplyProperties();
        body_->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // The flag changes before Refresh, so the rebuild sees the new kind.
    isKinematic_ = kinematic;
    if (body_)
        if (auto* w = PhysicsWorld::Find()) w->Refresh(GetGameObject());
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyProperties();
    if (body_) body_->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) return;
    drag_ = drag;
    ApplyProperties();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) return;
    angularDrag_ = drag;
    ApplyProperties();
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints;
    ApplyProperties();
}

Vec3 Rigidbody::Velocity() const {
    return body_ ? ToVec(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!CheckFinite(v, "SetVelocity")) return;
    velocity_ = v;
    // A kinematic body takes its velocity from its transform's movement, so here only the stored
    // value changes.
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(Bt(v));
        body_->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ ? ToVec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!CheckFinite(w, "SetAngularVelocity")) return;
    angularVelocity_ = w;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(Bt(w));
        body_->activate(true);
    }
}

Vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::SetPosition(Vec3 p) {
    if (!CheckFinite(p, "SetPosition")) return;
    // A live body is moved together with its transform, keeping the current rotation. Without a
    // body or a world the transform alone is enough.
    if (auto* w = PhysicsWorld::Find(); w && body_)
        w->Teleport(*this, p, GetTransform().Rotation());
    else
        GetTransform().SetPosition(p);
}

Quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetRotation(Quat q) {
    if (!std::isfinite(q.x + q.y + q.z + q.w)) return;
    if (auto* w = PhysicsWorld::Find(); w && body_)
        w->Teleport(*this, GetTransform().Position(), q);
    else
        GetTransform().SetRotation(q);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!CheckFinite(p, "MovePosition")) return;
    if (isKinematic_)
        GetTransform().SetPosition(p);  // the world follows at the step, giving it a velocity
    else
        SetPosition(p);
}

void Rigidbody::MoveRotation(Quat q) {
    if (isKinematic_)
        GetTransform().SetRotation(q);
    else
        SetRotation(q);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!CheckFinite(force, "AddForce")) return;
    if (!body_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(Bt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: 5 on a body of mass 2
            // applies 10 newtons and still accelerates at 5.
            body_->applyCentralForce(Bt(force * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(Bt(force));
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the linear factor itself for forces and impulses but not in
            // setLinearVelocity, so it is multiplied in here. With X frozen, (3, 0, 4) adds only
            // (0, 0, 4).
            body_->setLinearVelocity(body_->getLinearVelocity() +
                                     Bt(force) * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    if (!CheckFinite(force, "AddRelativeForce")) return;
    // Only the rotation is used, so the object's scale does not change the strength. Turned 90
    // degrees about Y, a local (0, 0, 1) pushes along world (1, 0, 0).
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!CheckFinite(torque, "AddTorque")) return;
    if (!body_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(Bt(torque));
            break;
        case ForceMode::Acceleration:
            // Inertia differs per axis, so a single factor like mass_ cannot turn this into a
            // torque. Calls made before the sum is taken add up.
            pendingAngularAcceleration_ += torque;  // added as a change of spin at the step
            if (auto* w = PhysicsWorld::Find()) w->QueueSpin(*this);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(Bt(torque));
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      Bt(torque) * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    if (!CheckFinite(torque, "AddRelativeTorque")) return;
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared first, so the body does not resume its old motion when it is woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ && !isKinematic_ && !body_->isActive();
}

}  // namespace Rz
