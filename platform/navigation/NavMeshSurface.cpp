/*
 * Collects triangles from the scene's solid, unmoving colliders, optionally trims them to a box
 * and adds a flat floor, then passes them to the navigation mesh bake. Vertices and indices grow
 * together through these steps, so indices stay valid for the array they were built with.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Rz {

void NavMeshSurface::Start() {
    if (bakeOnStart) BuildNavMesh();
}

bool NavMeshSurface::BuildNavMesh() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // The absolute value lets a negative size describe the same box.
    const Vec3 half = glm::abs(areaSize) * 0.5f;
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger()) continue;
        // A character would otherwise be baked in as an obstacle where it happens to stand.
        if (dynamic_cast<CharacterController*>(c)) continue;
        if (c->GetGameObject().GetComponent<Rigidbody>()) continue;  // moving things are no floor
        // Layer 3 tests bit value 8; a mask of -1 has all bits set and admits all layers.
        if (!(static_cast<uint32_t>(layerMask) & (1u << (c->GetGameObject().Layer() & 31))))
            continue;
        c->AppendTriangles(vertices, indices);
    }
    if (useWalkableArea) {
        // Keep only geometry inside the area, and lay the area's floor.
        std::vector<Vec3> kept;
        std::vector<int> keptIdx;
        // The 0.01 margin keeps corners lying exactly on the box faces inside despite rounding.
        const Vec3 lo = areaCenter - half - Vec3(0.01f), hi = areaCenter + half + Vec3(0.01f);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            bool inside = false;
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = vertices[static_cast<size_t>(indices[t + k])];
                if (glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi)))
                    inside = true;
            }
            if (!inside) continue;
            for (int k = 0; k < 3; ++k) {
                keptIdx.push_back(static_cast<int>(kept.size()));
                // Corners outside are pulled onto the box, so a kept triangle cannot widen the
                // baked region. Vertices are no longer shared after this.
                kept.push_back(glm::clamp(vertices[static_cast<size_t>(indices[t + k])], lo, hi));
            }
        }
        vertices = std::move(kept);
        indices = std::move(keptIdx);
        // With the default centre and size the floor lies at y = -5 and the top corner at (50, 5,
        // 50).
        const float y = areaCenter.y - half.y;
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({areaCenter.x - half.x, y, areaCenter.z - half.z});
        vertices.push_back({areaCenter.x + half.x, y, areaCenter.z - half.z});
        vertices.push_back({areaCenter.x + half.x, y, areaCenter.z + half.z});
        vertices.push_back({areaCenter.x - half.x, y, areaCenter.z + half.z});
        // This winding makes the normals point up; Recast would take the reverse for an underside
        // and not walkable.
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // Raise the top corner so that the bake covers the whole box.
        vertices.push_back(areaCenter + half);
        vertices.push_back(areaCenter + half);
        vertices.push_back(areaCenter + half);
        indices.insert(indices.end(), {base + 4, base + 5, base + 6});
    }
    // Reached only without the walkable area, which adds three triangles of its own.
    if (indices.empty()) {
        Log::Error("NavMeshSurface on " + GetGameObject().Name() +
                   ": no static colliders or walkable area to bake from");
        return false;
    }
    return NavMesh::Bake(settings, vertices, indices);
}

}  // namespace Rz
