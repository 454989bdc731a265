#pragma once
// The navigation subsystem: the baked mesh, its query object and the crowd that moves every
// NavMeshAgent. It runs the crowd in the frame's Animate phase (after Update and routines).
// Add one to the engine: engine.AddModule(std::make_unique<NavMeshWorld>()).

#include <memory>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace Rz {

class NavMeshAgent;

class NavMeshWorld final : public EngineModule {
  public:
    NavMeshWorld();
    ~NavMeshWorld() override;
    static NavMeshWorld* Find();

    void Animate(float dt, float unscaledDt) override;

    bool Bake(const NavMeshBuildSettings& settings, const std::vector<Vec3>& vertices,
              const std::vector<int>& indices);
    void Clear();
    bool HasData() const;
    int PolygonCount() const;
    dtNavMeshQuery* Query();

    // Nearest mesh point and its polygon; false when nothing is within `extents`.
    bool Nearest(Vec3 point, Vec3 extents, Vec3& out, unsigned int* polygon = nullptr);

    // Called by the agents.
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, Vec3 position);
    void UpdateParameters(NavMeshAgent& agent);
    void Stop(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    Vec3 Velocity(const NavMeshAgent& agent) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Rz
