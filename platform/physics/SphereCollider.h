#pragma once
// A sphere around the collider's centre. The radius may change at run time (a growing volume).

#include "platform/physics/Collider.h"

namespace Rz {

class SphereCollider : public Collider {
    RZ_COMPONENT(SphereCollider)
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius_);
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace Rz
