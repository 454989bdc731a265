#pragma once
// A box of `size` around the collider's centre, in the object's local axes.

#include "platform/physics/Collider.h"

namespace Rz {

class BoxCollider : public Collider {
    RZ_COMPONENT(BoxCollider)
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("size", size_);
    }

  private:
    Vec3 size_{1};
};

}  // namespace Rz
