/*
 * Describes a capsule by radius, end-to-end height and axis, and builds its triangles and its
 * Bullet shape from them. Both builders subtract the two caps from the height to find the straight
 * middle part. Each setter ends in ShapeChanged(), which rebuilds the physics if the collider is
 * in the world.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeTriangles.h"

namespace Rz {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const {
    std::vector<Vec3> v;
    std::vector<int> i;
    const float r = std::abs(radius_);
    ShapeTriangles::Capsule(r, std::max(0.f, height_ * 0.5f - r), v, i);
    Mat4 axis(1);
    // The triangles are built along y: -90 degrees about z turns y onto x, and 90 about x turns y
    // onto z.
    if (direction_ == 0) axis = glm::mat4_cast(Math::AngleAxis(-90, {0, 0, 1}));
    if (direction_ == 2) axis = glm::mat4_cast(Math::AngleAxis(90, {1, 0, 0}));
    ShapeTriangles::Append(CenterMatrix() * axis, v, i, vertices, indices);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale,
                                                               std::string& error) const {
    if (direction_ < 0 || direction_ > 2) {
        error = "capsule direction must be 0, 1 or 2";
        return nullptr;
    }
    const Vec3 s = glm::abs(scale);
    const float along = direction_ == 0 ? s.x : (direction_ == 1 ? s.y : s.z);
    // A capsule stays round, so the larger of the two cross scales sets the radius.
    const float across = direction_ == 0
                             ? std::max(s.y, s.z)
                             : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float r = radius_ * across;
    const float h = height_ * along;
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 0) {
        error = "capsule radius must be positive";
        return nullptr;
    }
    // Bullet wants the length without caps. Radius 0.5 and height 2 along y at scale (1, 2, 3)
    // give r = 1.5, h = 4 and a cylinder of 1; a height below the diameter leaves a sphere.
    const float cylinder = std::max(0.f, h - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace Rz
