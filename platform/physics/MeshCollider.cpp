/*
 * Resolves a named shape or a given triangle list into one checked mesh, then builds collision
 * from it. ResolveMesh() feeds both navigation triangles and CreateShape(), so both use the same
 * data. CreateShape() picks a convex hull for anything convex or under a body, and the exact
 * triangles otherwise.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeTriangles.h"

namespace Rz {

namespace {

// A triangle mesh shape that owns its triangles (Bullet's shape only points at them).
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
  public:
    // The base constructor builds its search tree from the mesh at once, so every triangle must be
    // in it beforehand.
    explicit OwnedTriangleMeshShape(btTriangleMesh* mesh)
        : btBvhTriangleMeshShape(mesh, true), mesh_(mesh) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

bool NamedShape(const std::string& name, std::vector<Vec3>& v, std::vector<int>& idx) {
    if (name == "Cube") {
        ShapeTriangles::Box(Vec3(0.5f), v, idx);
    } else if (name == "Plane") {
        v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        // The winding sets the facing: 0, 2, 1 gives edges (10, 0, 10) and (10, 0, 0), whose cross
        // product points up +y. The same order makes the quad face -z.
        idx = {0, 2, 1, 0, 3, 2};
    } else if (name == "Quad") {
        v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        idx = {0, 2, 1, 0, 3, 2};
    } else {
        return false;
    }
    return true;
}

}  // namespace

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // A named shape wins over the lists in ResolveMesh(), so it must be cleared for the new mesh
    // to count.
    shape_.clear();
    ShapeChanged();
}

void MeshCollider::SetShape(std::string name) {
    shape_ = std::move(name);
    ShapeChanged();
}

bool MeshCollider::ResolveMesh(std::vector<Vec3>& v, std::vector<int>& idx,
                               std::string& error) const {
    if (!shape_.empty()) {
        if (!NamedShape(shape_, v, idx)) {
            error = "unknown mesh shape \"" + shape_ + "\"";
            return false;
        }
        return true;
    }
    v = vertices_;
    idx = indices_;
    // Indices come in threes: 6 make two triangles, while 7 are refused.
    if (idx.size() < 3 || idx.size() % 3 != 0) {
        error = "the mesh has no triangles (" + std::to_string(idx.size()) + " indices)";
        return false;
    }
    for (Vec3 p : v)
        if (!Math::IsFinite(p)) {
            error = "the mesh has a vertex that is not a finite number";
            return false;
        }
    bool any = false;
    for (size_t t = 0; t < idx.size(); t += 3) {
        // This range check must come before the cross product below, which reads the vertices
        // through these indices.
        for (size_t k = 0; k < 3; ++k)
            if (idx[t + k] < 0 || idx[t + k] >= static_cast<int>(v.size())) {
                error = "the mesh has an index out of range";
                return false;
            }
        // The cross product's length is twice the triangle's area. Degenerate triangles are
        // accepted as long as at least one has an area.
        const Vec3 n = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
        if (glm::length(n) > 1e-12f) any = true;
    }
    if (!any) {
        error = "the mesh has no triangles with an area";
        return false;
    }
    return true;
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    std::vector<Vec3> v;
    std::vector<int> i;
    std::string error;
    // An unusable mesh adds nothing here; CreateShape() is the path that hands the error on.
    if (!ResolveMesh(v, i, error)) return;
    ShapeTriangles::Append(CenterMatrix(), v, i, vertices, indices);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale, std::string& error) const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    if (!ResolveMesh(v, idx, error)) return nullptr;
    const bool body = GetGameObject().GetComponentInParent<Rigidbody>() != nullptr;
    if (convex_ || body) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 p : v)
            hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    // 32-bit indices allow more than 65,536 vertices.
    auto* mesh = new btTriangleMesh(true, false);
    for (size_t t = 0; t < idx.size(); t += 3) {
        auto at = [&](size_t k) {
            Vec3 p = v[idx[t + k]] * scale;
            return btVector3(p.x, p.y, p.z);
        };
        // The last argument stores corners shared by several triangles once.
        mesh->addTriangle(at(0), at(1), at(2), true);
    }
    return std::make_unique<OwnedTriangleMeshShape>(mesh);
}

}  // namespace Rz
