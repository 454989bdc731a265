/*
 * Turns triangles into a Detour mesh through Recast's stages and steers the registered agents over
 * it with a Detour crowd. An agent stays registered whether or not it holds a crowd slot;
 * crowdIndex_ is -1 while it has none. Each update first places waiting or moved agents, then
 * steps the crowd, then writes the results to the objects, using written_ to tell its own moves
 * from those of game code. A bake finishes the new mesh data before it discards the old mesh, so a
 * failure in the Recast stages leaves the old one in use.
 */
#include "platform/navigation/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshAgent.h"

namespace Rz {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as floats");

namespace {

constexpr int kMaxAgents = 1024;
// Detour sizes the crowd's proximity grid and its placement search by this radius.
constexpr float kMaxAgentRadius = 4;
// Filters match polygons by flag bits, so a polygon needs at least one bit set to be found at all.
constexpr unsigned short kWalkFlag = 1;

struct RecastContext : rcContext {
    // False turns off Recast's own logging and timers; Bake reports failures itself.
    RecastContext() : rcContext(false) {}
};

// Frees Recast's intermediate results on every path out of the bake.
struct BakeScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Recast's free functions accept null, so a bake that ends early releases just what it had
    // allocated.
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Mesh, query and crowd exist together or are all null once a call has returned, so testing one of
// them is enough.
struct NavMeshWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshAgent*> byIndex = std::vector<NavMeshAgent*>(kMaxAgents, nullptr);
    int polygons = 0;

    Impl() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }

    // The query and crowd point into the mesh, so they are freed before it. Agents stay registered
    // without a slot, which lets a later bake pick them up again.
    void Free() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        for (auto* a : agents)
            a->crowdIndex_ = -1;
        std::fill(byIndex.begin(), byIndex.end(), nullptr);
    }

    // Builds the crowd's settings afresh from the agent's fields, so temporary changes such as the
    // braking speed in Update do not add up from frame to frame.
    dtCrowdAgentParams Params(const NavMeshAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, a.Radius());
        p.height = std::max(0.01f, a.Height());
        p.maxAcceleration = std::max(0.f, a.Acceleration());
        p.maxSpeed = a.IsStopped() ? 0.f : std::max(0.f, a.Speed());
        // These ranges scale with the body: a radius of 0.5 looks 6 units around for neighbours
        // and 15 ahead for shortcuts.
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2;
        p.queryFilterType = 0;
        p.userData = nullptr;
        return p;
    }

    // The extents are half sizes of the search box. On failure `out` and `ref` are left as they
    // were.
    bool Nearest(Vec3 point, Vec3 extents, Vec3& out, dtPolyRef* ref) const {
        if (!query) return false;
        dtPolyRef r = 0;
        float nearest[3];
        const float e[3] = {extents.x, extents.y, extents.z};
        // Detour reports success with a zero reference when the box holds no polygon, so both are
        // tested.
        if (dtStatusFailed(query->findNearestPoly(&point.x, e, &filter, &r, nearest)) || !r)
            return false;
        out = {nearest[0], nearest[1], nearest[2]};
        if (ref) *ref = r;
        return true;
    }

    // Half sizes that grow with the agent: radius 0.5 and height 2 give (1, 2, 1), radius 1 and
    // height 3 give (2, 3, 2).
    Vec3 SearchExtents(const NavMeshAgent& a) const {
        const float r = std::max(1.f, a.Radius() * 2);
        return {r, std::max(2.f, a.Height()), r};
    }

    // Gives an agent without a slot a place in the crowd and snaps its object to the mesh. The new
    // slot has no target, so callers follow up with Request.
    bool AddToCrowd(NavMeshAgent& a, Vec3 position) {
        if (!crowd) return false;
        Vec3 onMesh;
        // The mesh is searched at the feet; Write adds the base offset back when it places the
        // object.
        const Vec3 feet = position - Vec3(0, a.BaseOffset(), 0);
        if (!Nearest(feet, SearchExtents(a), onMesh, nullptr)) return false;
        const dtCrowdAgentParams p = Params(a);
        const int idx = crowd->addAgent(&onMesh.x, &p);
        if (idx < 0) {
            Log::Error("NavMeshAgent on " + a.GetGameObject().Name() + ": the crowd is full (" +
                       std::to_string(kMaxAgents) + " agents)");
            return false;
        }
        a.crowdIndex_ = idx;
        byIndex[static_cast<size_t>(idx)] = &a;
        Write(a, onMesh);
        return true;
    }

    // Can be called for an agent without a slot, or with no crowd, and then just leaves the index
    // at -1.
    void RemoveFromCrowd(NavMeshAgent& a) {
        if (crowd && a.crowdIndex_ >= 0) {
            crowd->removeAgent(a.crowdIndex_);
            byIndex[static_cast<size_t>(a.crowdIndex_)] = nullptr;
        }
        a.crowdIndex_ = -1;
    }

    // Places the object at a mesh point (its origin `baseOffset` above it).
    void Write(NavMeshAgent& a, Vec3 onMesh) {
        Transform& t = a.GetTransform();
        const Vec3 p = onMesh + Vec3(0, a.BaseOffset(), 0);
        t.SetPosition(p);
        // Read back rather than copied from p, so that rounding inside the transform is not
        // mistaken for a move by game code.
        a.written_ = t.Position();
    }

    // Sends the stored destination to the crowd. Clearing arrived_ comes first, so asking again
    // for a point already reached starts a new approach.
    bool Request(NavMeshAgent& a) {
        if (!crowd || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
        a.arrived_ = false;
        // A stopped agent accepts the destination without a target; SetIsStopped requests it on
        // resuming.
        if (a.IsStopped()) return true;
        Vec3 target;
        dtPolyRef ref = 0;
        // The goal may lie farther off the mesh than the agent: a default agent searches (2, 4, 2)
        // here against (1, 2, 1) for its own position.
        if (!Nearest(a.destination_, SearchExtents(a) + Vec3(1, 2, 1), target, &ref)) {
            // Drops the previous target, or the agent would keep walking to the old goal.
            crowd->resetMoveTarget(a.crowdIndex_);
            return false;
        }
        return crowd->requestMoveTarget(a.crowdIndex_, ref, &target.x);
    }

    const dtCrowdAgent* AgentOf(const NavMeshAgent& a) const {
        if (!crowd || a.crowdIndex_ < 0) return nullptr;
        return crowd->getAgent(a.crowdIndex_);
    }

    // Measures the way left along the corners the crowd currently knows.
    float Remaining(const NavMeshAgent& a) const {
        const dtCrowdAgent* ca = AgentOf(a);
        if (!ca || !a.hasDestination_) return 0;
        // Arrival clears the crowd's target, so arrived_ has to be considered here too. An arrived
        // agent gets the straight distance to its destination; one whose route is not ready, or
        // that is stopped, gets infinity, so that it does not look close to its goal.
        if (a.arrived_ || ca->targetState != DT_CROWDAGENT_TARGET_VALID) {
            Vec3 d = a.destination_ - Vec3(ca->npos[0], ca->npos[1], ca->npos[2]);
            return a.arrived_ ? glm::length(d) : INFINITY;
        }
        Vec3 prev(ca->npos[0], ca->npos[1], ca->npos[2]);
        float sum = 0;
        bool reachedEnd = false;
        for (int i = 0; i < ca->ncorners; ++i) {
            Vec3 c(ca->cornerVerts[i * 3], ca->cornerVerts[i * 3 + 1], ca->cornerVerts[i * 3 + 2]);
            sum += glm::length(c - prev);
            prev = c;
            if (ca->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
        }
        // The crowd looks only a few corners ahead. On longer routes the rest is taken as a
        // straight line, so the sum can be too short: corners 3 and 5 units apart plus 10 to the
        // target give 18, whatever bends follow.
        if (!reachedEnd) {
            const Vec3 target(ca->targetPos[0], ca->targetPos[1], ca->targetPos[2]);
            sum += glm::length(target - prev);
        }
        return sum;
    }

    // True while a route is still being worked out. A target the crowd has given up on is not
    // pending.
    bool Pending(const NavMeshAgent& a) const {
        if (!a.hasDestination_ || a.IsStopped() || a.arrived_) return false;
        const dtCrowdAgent* ca = AgentOf(a);
        if (!ca) return true;  // waiting for a mesh
        return ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    void Update(float dt) {
        if (!crowd) return;
        // Agents whose objects game code placed directly jump there first.
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) {
                // Tried again on each update, so an agent that was off the mesh joins once its
                // object is close enough.
                if (AddToCrowd(*a, a->GetTransform().Position())) Request(*a);
                continue;
            }
            const Vec3 now = a->GetTransform().Position();
            // The tolerance is a millimetre at one unit per metre; smaller differences do not
            // count as a move.
            if (glm::length(now - a->written_) > 1e-3f) {
                // The agent is taken out and added anew at the new place, which loses its target,
                // hence the new request. If no mesh is near, the object stays where it was put.
                RemoveFromCrowd(*a);
                if (AddToCrowd(*a, now)) Request(*a);
            }
        }
        // Runs after the placements, so the crowd steers from where the objects really are.
        crowd->update(dt, nullptr);
        for (NavMeshAgent* a : agents) {
            const dtCrowdAgent* ca = AgentOf(*a);
            if (!ca) continue;
            Write(*a, {ca->npos[0], ca->npos[1], ca->npos[2]});
            // Height is left out so that the object stays upright on slopes. Below 0.1 units a
            // second it keeps its facing, since the direction of a near-zero velocity is
            // unreliable.
            const Vec3 vel(ca->vel[0], 0, ca->vel[2]);
            if (a->updateRotation && glm::length(vel) > 0.1f)
                a->GetTransform().SetRotation(Math::LookRotation(glm::normalize(vel)));
            // Stop within the stopping distance (the crowd itself only slows to the target).
            if (a->hasDestination_ && !a->arrived_ &&
                ca->targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float left = Remaining(*a);
                // The minimum of 0.05 is needed because an agent with no stopping distance may not
                // reach a remaining distance of exactly zero.
                const float stop = std::max(a->StoppingDistance(), 0.05f);
                dtCrowdAgentParams p = Params(*a);
                if (left <= stop) {
                    crowd->resetMoveTarget(a->crowdIndex_);
                    a->arrived_ = true;
                    // Restores the full speed that braking may have lowered, so the next trip does
                    // not start slow.
                    crowd->updateAgentParameters(a->crowdIndex_, &p);
                } else if (a->StoppingDistance() > 0) {
                    // Brake so as to halt at the stopping distance, not past it.
                    const float brake = std::sqrt(2 * p.maxAcceleration * (left - stop));
                    // Speed v needs v * v / (2 * a) to halt. With acceleration 8 and 0.25 units
                    // left before the stopping distance this gives sqrt(2 * 8 * 0.25) = 2; with 2
                    // left it gives 5.7, above the default speed of 3.5, so nothing changes. The
                    // floor of 0.2 keeps the agent from stalling just short.
                    p.maxSpeed = std::min(p.maxSpeed, std::max(brake, 0.2f));
                    crowd->updateAgentParameters(a->crowdIndex_, &p);
                }
            }
        }
    }
};

// ------------------------------------------------------------------------------------------

NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {}
NavMeshWorld::~NavMeshWorld() = default;

// Null when no engine is current or it has no such module; callers have to test for it.
NavMeshWorld* NavMeshWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<NavMeshWorld>() : nullptr;
}

void NavMeshWorld::Animate(float dt, float) {
    // With no time passing, agents hold still, and objects moved meanwhile are picked up at the
    // next real step.
    if (dt > 0) impl_->Update(dt);
}

bool NavMeshWorld::HasData() const {
    return impl_->mesh != nullptr;
}

int NavMeshWorld::PolygonCount() const {
    return impl_->polygons;
}

// Null without a mesh. The pointer is good until the next Bake or Clear, so it should be fetched
// anew for each use.
dtNavMeshQuery* NavMeshWorld::Query() {
    return impl_->query;
}

// Agents keep their destinations and their objects stay put; they continue after the next bake.
void NavMeshWorld::Clear() {
    impl_->Free();
}

bool NavMeshWorld::Nearest(Vec3 point, Vec3 extents, Vec3& out, unsigned int* polygon) {
    dtPolyRef ref = 0;
    if (!impl_->Nearest(point, extents, out, &ref)) return false;
    if (polygon) *polygon = ref;
    return true;
}

// Checks the input, builds the mesh data in Recast, then swaps it in with a new query and crowd.
// Returns false with a log line at the step that failed.
bool NavMeshWorld::Bake(const NavMeshBuildSettings& s, const std::vector<Vec3>& vertices,
                        const std::vector<int>& indices) {
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(indices.size() / 3);
    if (nt == 0 || indices.size() % 3 != 0) {
        Log::Error("Navigation mesh bake: no triangles to bake from");
        return false;
    }
    // Recast reads vertices by index without checks, so a bad index must be caught here.
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Log::Error("Navigation mesh bake: a triangle index is out of range");
            return false;
        }
    // The negated tests also refuse NaN.
    if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.cellSize > 0)) {
        Log::Error("Navigation mesh bake: agent radius, height and cell size must be positive");
        return false;
    }
    const float* verts = &vertices[0].x;
    rcConfig cfg{};
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // An area 600 units wide raises a cell size of 0.25 to 0.4.
    cfg.cs = std::max(s.cellSize, extent / 1500.f);  // keep the grid within ~2M cells
    cfg.ch = std::max(0.05f, cfg.cs * 0.5f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in cells. Height and radius round up and climb rounds down, so the grid does
    // not allow more than was asked. The default settings give cells of 0.25 by 0.125 and so a
    // height of 16, a climb of 3 (from 3.2) and a radius of 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: at a cell size of 0.25, isolated patches under 4 square units are dropped,
    // and regions under 25 are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastContext ctx;
    BakeScratch b;
    auto fail = [](const char* step) {
        Log::Error(std::string("Navigation mesh bake failed at ") + step);
        return false;
    };
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return fail("the height field");
    // Zero means not walkable. Triangles within the slope limit are marked next; steeper ones keep
    // zero but are still rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *b.solid,
                              cfg.walkableClimb))
        return fail("rasterising");
    // These passes adjust the walkable marks before the compact field is built from them: low
    // bumps within the climb become walkable, then ledges with too deep a drop and spots with too
    // little headroom are ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    b.chf = rcAllocCompactHeightfield();
    if (!b.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return fail("the compact height field");
    // Pulls the walkable area in by the agent's radius, so that a path along the mesh edge keeps
    // the body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return fail("erosion");
    // The region step that follows reads this field.
    if (!rcBuildDistanceField(&ctx, *b.chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");
    b.cset = rcAllocContourSet();
    if (!b.cset ||
        !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        return fail("contours");
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh))
        return fail("polygons");
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *b.dmesh))
        return fail("the detail mesh");
    // The stages can all succeed with nothing left, for example when each surface is too steep or
    // too narrow. Checking here keeps the old mesh.
    if (b.pmesh->npolys == 0) {
        Log::Error("Navigation mesh bake: no walkable surface found");
        return false;
    }
    for (int i = 0; i < b.pmesh->npolys; ++i)
        b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // Detour takes these in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, b.pmesh->bmin);
    rcVcopy(params.bmax, b.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the Detour data");

    // From here on the old mesh is given up, so a later failure leaves the world without one while
    // the agents stay registered.
    std::vector<NavMeshAgent*> keep = impl_->agents;
    for (auto* a : keep)
        impl_->RemoveFromCrowd(*a);
    impl_->Free();
    Impl& m = *impl_;
    m.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; after a failure it still
    // has to be freed here.
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(m.mesh);
        m.mesh = nullptr;
        return fail("loading the Detour mesh");
    }
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    // The query can hold 4096 search nodes. A search that needs more ends in a partial path, which
    // CalculatePath reports as false.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096)) || !m.crowd ||
        !m.crowd->init(kMaxAgents, kMaxAgentRadius, m.mesh)) {
        m.Free();
        return fail("the query and crowd");
    }
    // Filter 0 and avoidance profile 0 are the ones Params selects for each agent.
    m.crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
    // Coarse velocity sampling: plenty for agents that mostly keep apart, and a fraction of
    // the default's cost.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    // Five directions on two rings plus the centre make 11 candidate velocities, tested in a
    // single pass. The other values of the profile are kept from the copy.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    m.polygons = b.pmesh->npolys;
    // Agents already in the scene go onto the new mesh.
    for (auto* a : keep)
        if (m.AddToCrowd(*a, a->GetTransform().Position())) m.Request(*a);
    // Agents that found no mesh near them do not fail the bake; Update tries them again.
    return true;
}

void NavMeshWorld::Add(NavMeshAgent& agent) {
    // Registered even when no mesh exists yet, and once only, so that Update does not handle an
    // agent twice.
    if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) == impl_->agents.end())
        impl_->agents.push_back(&agent);
    if (impl_->AddToCrowd(agent, agent.GetTransform().Position())) impl_->Request(agent);
}

// The destination stays on the agent, so enabling it again resumes the trip.
void NavMeshWorld::Remove(NavMeshAgent& agent) {
    impl_->RemoveFromCrowd(agent);
    auto& v = impl_->agents;
    v.erase(std::remove(v.begin(), v.end(), &agent), v.end());
}

bool NavMeshWorld::RequestDestination(NavMeshAgent& agent) {
    return impl_->Request(agent);
}

bool NavMeshWorld::Place(NavMeshAgent& agent, Vec3 position) {
    if (!impl_->crowd) return false;
    Vec3 onMesh;
    // Looked up before the old slot is given up, so an unsuitable position leaves the agent where
    // it was.
    if (!impl_->Nearest(position - Vec3(0, agent.BaseOffset(), 0), impl_->SearchExtents(agent),
                        onMesh, nullptr))
        return false;
    impl_->RemoveFromCrowd(agent);
    // AddToCrowd subtracts the base offset, so it is added to the mesh point first.
    if (!impl_->AddToCrowd(agent, onMesh + Vec3(0, agent.BaseOffset(), 0))) return false;
    impl_->Request(agent);
    return true;
}

// Nothing is lost for an agent without a slot, since AddToCrowd reads the current fields.
void NavMeshWorld::UpdateParameters(NavMeshAgent& agent) {
    if (!impl_->crowd || agent.crowdIndex_ < 0) return;
    const dtCrowdAgentParams p = impl_->Params(agent);
    impl_->crowd->updateAgentParameters(agent.crowdIndex_, &p);
}

// Clears the crowd's target only; the caller decides whether the destination is kept.
void NavMeshWorld::Stop(NavMeshAgent& agent) {
    if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

float NavMeshWorld::RemainingDistance(const NavMeshAgent& agent) const {
    return impl_->Remaining(agent);
}

bool NavMeshWorld::PathPending(const NavMeshAgent& agent) const {
    return impl_->Pending(agent);
}

// True once the crowd has a usable route, and false again after arrival or while stopped.
bool NavMeshWorld::HasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ca = impl_->AgentOf(agent);
    return ca && agent.hasDestination_ && !agent.arrived_ &&
           ca->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vec3 NavMeshWorld::Velocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ca = impl_->AgentOf(agent);
    return ca ? Vec3(ca->vel[0], ca->vel[1], ca->vel[2]) : Vec3(0);
}

}  // namespace Rz
