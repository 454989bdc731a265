/*
 * Keeps a grid of unscaled heights and derives a Bullet height field, a triangle mesh and point
 * heights from it. SetHeights stores its input unchecked; each of the three uses calls Valid
 * before touching the grid. Samples run row by row along x, and height is always the sample times
 * size_.y. All three share the same local frame, with the first sample at x = 0, z = 0.
 */
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace Rz {

namespace {

// The height grid shape, moved so that its first sample sits at the object's origin (Bullet
// centres it), owning the samples it reads.
class TerrainShape : public btCompoundShape {
  public:
    // Needs a non-empty grid, which CreateShape ensures through Valid.
    TerrainShape(int width, int length, std::vector<float> heights, Vec3 spacing)
        : btCompoundShape(false, 1), heights_(std::move(heights)) {
        const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
        // A flat grid would have no thickness, so the top is raised by at least 0.001. The shift
        // below uses the same two limits and therefore still matches Bullet's own centring.
        const float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
        field_ = std::make_unique<btHeightfieldTerrainShape>(width, length, heights_.data(), minH,
                                                             maxH, 1, false);
        // Scaling comes before addChildShape, because the compound works out its bounds from the
        // child when it is added.
        field_->setLocalScaling(btVector3(spacing.x, 1, spacing.z));
        // Undoes the centring. Three samples spaced 10 apart span -10 to 10 in Bullet, and a shift
        // of 10 makes that 0 to 20; heights from 2 to 6 are centred on 4 and move up by 4.
        const btVector3 middle(0.5f * spacing.x * static_cast<float>(width - 1),
                               0.5f * (minH + maxH),
                               0.5f * spacing.z * static_cast<float>(length - 1));
        addChildShape(btTransform(btQuaternion::getIdentity(), middle), field_.get());
    }

  private:
    // Bullet keeps a pointer to these samples and does not copy them. Declared before field_, they
    // are destroyed after it.
    std::vector<float> heights_;
    std::unique_ptr<btHeightfieldTerrainShape> field_;
};

}  // namespace

void TerrainCollider::SetHeights(int width, int length, std::vector<float> heights, Vec3 size) {
    width_ = width;
    length_ = length;
    heights_ = std::move(heights);
    size_ = size;
    ShapeChanged();
}

bool TerrainCollider::Valid(std::string& error) const {
    if (width_ < 2 || length_ < 2 ||
        heights_.size() != static_cast<size_t>(width_) * static_cast<size_t>(length_)) {
        error = "terrain needs width x length heights, at least 2 x 2";
        return false;
    }
    // Only x and z must be positive, as they are the divisors when sampling. A size_.y of 0 simply
    // gives flat ground.
    if (!Math::IsFinite(size_) || size_.x <= 0 || size_.z <= 0) {
        error = "terrain size must be positive";
        return false;
    }
    for (float h : heights_)
        if (!std::isfinite(h)) {
            error = "terrain height is not a finite number";
            return false;
        }
    return true;
}

// Takes x and z in the object's local units and returns a world y. Points off the grid read the
// nearest edge, and an invalid grid answers with the object's own height.
float TerrainCollider::SampleHeight(float x, float z) const {
    std::string error;
    if (!Valid(error)) return GetTransform().Position().y;
    const float fx = Math::Clamp(x / size_.x, 0, 1) * static_cast<float>(width_ - 1);
    const float fz = Math::Clamp(z / size_.z, 0, 1) * static_cast<float>(length_ - 1);
    // Stopping at width_ - 2 keeps x0 + 1 inside the grid. With 3 samples over a size of 10, x =
    // 10 gives fx = 2, x0 = 1 and tx = 1, which is exactly the last sample.
    const int x0 = std::min(static_cast<int>(fx), width_ - 2);
    const int z0 = std::min(static_cast<int>(fz), length_ - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto at = [&](int ix, int iz) { return heights_[static_cast<size_t>(iz * width_ + ix)]; };
    // Blends the four surrounding samples, first along x on both rows and then along z.
    const float h = (1 - tz) * ((1 - tx) * at(x0, z0) + tx * at(x0 + 1, z0)) +
                    tz * ((1 - tx) * at(x0, z0 + 1) + tx * at(x0 + 1, z0 + 1));
    return GetTransform().TransformPoint({x, h * size_.y, z}).y;
}

void TerrainCollider::AppendTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const {
    std::string error;
    if (!Valid(error)) return;
    const Mat4& m = GetTransform().LocalToWorld();
    // Indices start after the vertices already in the shared output.
    const int base = static_cast<int>(vertices.size());
    const float sx = size_.x / static_cast<float>(width_ - 1);
    const float sz = size_.z / static_cast<float>(length_ - 1);
    for (int z = 0; z < length_; ++z)
        for (int x = 0; x < width_; ++x) {
            const float h = heights_[static_cast<size_t>(z * width_ + x)] * size_.y;
            vertices.push_back(
                Vec3(m * Vec4(static_cast<float>(x) * sx, h, static_cast<float>(z) * sz, 1)));
        }
    for (int z = 0; z + 1 < length_; ++z)
        for (int x = 0; x + 1 < width_; ++x) {
            // Corners of one cell: a and b on this row, c and d on the next. A grid of 3 x 3
            // samples has 4 cells and gives 8 triangles.
            const int a = base + z * width_ + x, b = a + 1, c = a + width_, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});  // faces up
        }
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(Vec3 scale,
                                                               std::string& error) const {
    if (!Valid(error)) return nullptr;
    // Bullet's height fields are meant for static ground, so a moving body cannot use one.
    if (GetGameObject().GetComponentInParent<Rigidbody>()) {
        error = "a terrain cannot be part of a rigid body";
        return nullptr;
    }
    // A copy, so that the stored heights stay unscaled and a later rebuild does not apply the
    // scale twice.
    std::vector<float> h = heights_;
    for (float& v : h)
        v *= size_.y * scale.y;
    // Height scale is already in the samples, so y stays 1. Five samples over a size of 100 at
    // scale 2 are 50 apart.
    const Vec3 spacing(size_.x * scale.x / static_cast<float>(width_ - 1), 1,
                       size_.z * scale.z / static_cast<float>(length_ - 1));
    return std::make_unique<TerrainShape>(width_, length_, std::move(h), spacing);
}

}  // namespace Rz
