#pragma once
// A collider from a triangle list in the object's space: the triangles themselves for static
// ground, or their convex hull (`convex`) for moving bodies (a body always uses the hull). The
// mesh is either given as `vertices` + `indices` (three per triangle) or named by `shape`
// ("Cube": unit cube, "Plane": 10 x 10 ground in x-z, "Quad": unit square in x-y).

#include "platform/physics/Collider.h"

namespace Rz {

class MeshCollider : public Collider {
    RZ_COMPONENT(MeshCollider)
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::string& Shape() const { return shape_; }
    void SetShape(std::string name);

    // The triangles in use (the named shape's when `shape` is set); false when there are none.
    bool ResolveMesh(std::vector<Vec3>& vertices, std::vector<int>& indices,
                     std::string& error) const;

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, std::string& error) const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("convex", convex_);
        v("shape", shape_);
        v("vertices", vertices_);
        v("indices", indices_);
    }

  private:
    bool convex_ = false;
    std::string shape_;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace Rz
