/*
 * Turns one radius into a Bullet sphere for physics and a coarse triangle ball for baking. A
 * radius change goes through ShapeChanged, while the radius is checked again when the shape is
 * made, since loading fields bypasses the setter.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeTriangles.h"

namespace Rz {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0) {
        Log::Error("SphereCollider.SetRadius on " + GetGameObject().Name() +
                   ": radius must be a non-negative number; ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    std::vector<Vec3> v;
    std::vector<int> i;
    // A capsule with no cylinder part is a sphere.
    ShapeTriangles::Capsule(std::abs(radius_), 0, v, i);
    ShapeTriangles::Append(CenterMatrix(), v, i, vertices, indices);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale,
                                                              std::string& error) const {
    const Vec3 s = glm::abs(scale);
    // A Bullet sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, -3,
    // 2) gives 1.5. Zero passes SetRadius but yields an error and no shape here.
    const float r = radius_ * std::max(s.x, std::max(s.y, s.z));
    if (!std::isfinite(r) || r <= 0) {
        error = "sphere radius must be positive (got " + std::to_string(radius_) + ")";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

}  // namespace Rz
