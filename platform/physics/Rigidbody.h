#pragma once
// A body moved by the physics world. A dynamic body writes its object's transform after each
// step; a kinematic one follows its transform (moved by game code) and pushes dynamic bodies.
// The colliders on the same object make its shape. Angular values are in radians per second.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class btRigidBody;

namespace Rz {

enum class ForceMode {
    Force,           // newtons, over the step: depends on mass
    Acceleration,    // metres per second squared, over the step: ignores mass
    Impulse,         // newton-seconds, at once: depends on mass
    VelocityChange,  // metres per second, at once: ignores mass
};

// Bits of Rigidbody::Constraints().
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody : public Behaviour {
    RZ_COMPONENT(Rigidbody)
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    // Placement of the body; writing moves the object's transform with it.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    // A kinematic body travels there in the next step (pushing what is in the way); a dynamic
    // one is placed there.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The Bullet body while the component is live (for the vehicle package); nullptr otherwise.
    btRigidBody* BulletBody() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("constraints", constraints_);
    }

  private:
    friend class PhysicsWorld;
    bool CheckFinite(Vec3 v, const char* what) const;
    void ApplyProperties();  // pushes the fields into body_

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = FreezeNone;
    // Kept while the object is inactive; handed to the body when it is made.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingAngularAcceleration_{0};
    btRigidBody* body_ = nullptr;
};

}  // namespace Rz
