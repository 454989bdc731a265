#pragma once
// Static ground from a height grid: `width` x `length` samples (row by row along x, rows along
// z) spread over `size.x` by `size.z` from the object's origin, each sample times `size.y`
// high. Never on a moving body.

#include "platform/physics/Collider.h"

namespace Rz {

class TerrainCollider : public Collider {
    RZ_COMPONENT(TerrainCollider)
    int Width() const { return width_; }
    int Length() const { return length_; }
    Vec3 Size() const { return size_; }
    const std::vector<float>& Heights() const { return heights_; }
    void SetHeights(int width, int length, std::vector<float> heights, Vec3 size);
    // World height of the ground under a local (x, z), or the nearest edge.
    float SampleHeight(float localX, float localZ) const;

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("width", width_);
        v("length", length_);
        v("size", size_);
        v("heights", heights_);
    }

  private:
    bool Valid(std::string& error) const;
    int width_ = 2;
    int length_ = 2;
    Vec3 size_{100, 1, 100};
    std::vector<float> heights_{0, 0, 0, 0};
};

}  // namespace Rz
