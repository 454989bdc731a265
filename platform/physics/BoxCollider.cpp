/*
 * Turns a box size into navigation triangles and into a Bullet box, both built from half extents.
 * Negative sizes count as their absolute value.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeTriangles.h"

namespace Rz {

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    std::vector<Vec3> v;
    std::vector<int> i;
    ShapeTriangles::Box(glm::abs(size_) * 0.5f, v, i);
    ShapeTriangles::Append(CenterMatrix(), v, i, vertices, indices);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale, std::string& error) const {
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    // Only a box with all three extents zero is refused: size (2, 0, 2) gives half (1, 0, 1), and
    // its y is then raised to 0.0005.
    if (!Math::IsFinite(half) || (half.x <= 0 && half.y <= 0 && half.z <= 0)) {
        error = "box size must be finite and not zero";
        return nullptr;
    }
    half = glm::max(half, Vec3(0.0005f));  // a flat box is a thin slab
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace Rz
