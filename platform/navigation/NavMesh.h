#pragma once
// Queries on the baked navigation mesh of the current engine (see NavMeshSurface for baking).
// Every call fails softly (false, nothing written) while no mesh is baked.

#include <vector>

#include "platform/engine/Math.h"

namespace Rz {

struct NavMeshHit {
    Vec3 position{0};
    float distance = 0;
    bool hit = false;
};

// How a mesh is baked: the agent it is made for and the voxel size.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
    float cellSize = 0.25f;    // raised automatically for very large areas
    template <class V>
    void Fields(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentMaxClimb", agentMaxClimb);
        v("agentMaxSlope", agentMaxSlope);
        v("cellSize", cellSize);
    }
};

namespace NavMesh {

// Bakes from world-space triangles (three indices each), replacing any earlier mesh. Agents
// already in the scene are put on the new mesh.
bool Bake(const NavMeshBuildSettings& settings, const std::vector<Vec3>& vertices,
          const std::vector<int>& indices);
bool HasData();
void Clear();
// Nearest point on the mesh within `maxDistance` of `source`.
bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance);
// A point picked uniformly over the mesh's area (the game's seeded random source).
bool RandomPoint(Vec3& point);
// A random point on the mesh reachable from `center` and about `radius` from it at most.
bool RandomPointInRange(Vec3 center, float radius, Vec3& point);
// Corner points of the shortest path; false when `to` cannot be reached.
bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

}  // namespace NavMesh
}  // namespace Rz
