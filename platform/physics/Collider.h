#pragma once
// Base of every collider. A collider on an object with a Rigidbody is part of that body; one
// without is static, and the world follows its transform when game code moves it. A trigger
// reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding; a pair reports when at
// least one side has a rigid body or a character mover. Callbacks go to every live behaviour of
// the collider's object.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class btCollisionShape;

namespace Rz {

class Rigidbody;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // The body this collider moves with: its own object's, or else the nearest ancestor's;
    // nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // Whether the collider is in the physics world now (live, enabled and with a valid shape).
    bool InWorld() const { return inWorld_ && shapeValid_; }

    // World-space triangles approximating the collider (navigation baking).
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
    // The collider's shape at world scale `scale`, centred on its own origin (the centre offset
    // is applied by the world). nullptr with `error` set when the collider's data is unusable.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
    }

  protected:
    Collider() = default;
    // The shape's data changed: rebuild the object's physics.
    void ShapeChanged();
    // Object-space matrix of the collider's centre, for AppendTriangles.
    Mat4 CenterMatrix() const;

    bool isTrigger_ = false;
    Vec3 center_{0};

  private:
    friend class PhysicsWorld;
    bool inWorld_ = false;
    bool shapeValid_ = false;
    GameObject* host_ = nullptr;  // the object whose physics holds this collider
    uint32_t worldId_ = 0;
};

}  // namespace Rz
