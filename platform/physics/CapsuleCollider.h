#pragma once
// A capsule around the collider's centre: `height` end to end (caps included) along the local
// axis `direction` (0 = x, 1 = y, 2 = z).

#include "platform/physics/Collider.h"

namespace Rz {

class CapsuleCollider : public Collider {
    RZ_COMPONENT(CapsuleCollider)
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace Rz
