#pragma once
// An upright capsule moved by game code with Move(delta): it stops at solid colliders, slides
// along them, climbs steps up to `stepOffset` and reports ground. It is not pushed by bodies,
// but dynamic bodies bump into it, and it sets off triggers like a rigid body does.

#include "platform/physics/Collider.h"

namespace Rz {

enum CollisionFlags : int {
    CollisionNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

class CharacterController : public Collider {
    RZ_COMPONENT(CharacterController)
    // Moves by `delta` (world units), returning what was touched on the way.
    int Move(Vec3 delta);
    // Touched walkable ground during the last Move.
    bool IsGrounded() const { return grounded_; }
    int LastCollisionFlags() const { return flags_; }
    // Velocity of the last Move (its displacement over the frame time).
    Vec3 Velocity() const { return velocity_; }

    float Height() const { return height_; }
    void SetHeight(float height);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    // Steepest ground, in degrees, that counts as walkable.
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float SkinWidth() const { return skinWidth_; }

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("height", height_);
        v("radius", radius_);
        v("stepOffset", stepOffset_);
        v("slopeLimit", slopeLimit_);
        v("skinWidth", skinWidth_);
    }

  private:
    friend class PhysicsWorld;
    float height_ = 2;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    int flags_ = CollisionNone;
    Vec3 velocity_{0};
};

}  // namespace Rz
