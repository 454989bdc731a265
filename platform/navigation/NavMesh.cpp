/*
 * Answers point and path queries by finding the running navigation world and handing the work to
 * its Detour query. Input points are first snapped to the mesh, and Detour's floats are copied
 * into Vec3 on the way out. Nothing is kept between calls but one shared filter and the flag that
 * limits the missing-world warning to one.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMeshWorld.h"

namespace Rz {

namespace NavMesh {

namespace {
// Detour expects a fraction below 1, so a random value of exactly 1 is lowered to 0.99999.
float RandomUnit() {
    return std::min(Random::Value(), 0.99999f);
}
NavMeshWorld* World() {
    NavMeshWorld* w = NavMeshWorld::Find();
    if (!w) {
        static bool warned = false;
        if (!warned) Log::Warning("NavMesh: no navigation world is running");
        warned = true;
    }
    return w;
}
dtQueryFilter& DefaultFilter() {
    static dtQueryFilter f;
    return f;
}
}  // namespace

bool Bake(const NavMeshBuildSettings& settings, const std::vector<Vec3>& vertices,
          const std::vector<int>& indices) {
    auto* w = World();
    return w && w->Bake(settings, vertices, indices);
}

bool HasData() {
    auto* w = NavMeshWorld::Find();
    return w && w->HasData();
}

void Clear() {
    if (auto* w = NavMeshWorld::Find()) w->Clear();
}

bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    auto* w = World();
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!w || !w->HasData() || !Math::IsFinite(source) || !(maxDistance > 0)) return false;
    Vec3 out;
    const float e = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    if (!w->Nearest(source, Vec3(e), out)) return false;
    const float d = glm::length(out - source);
    // The search covers a box, so it can find points beyond the radius: with maxDistance 2, an
    // offset of (1.5, 1.5, 1.5) fits the box but is 2.6 away.
    if (d > maxDistance) return false;
    hit = {out, d, true};
    return true;
}

bool RandomPoint(Vec3& point) {
    auto* w = World();
    if (!w || !w->HasData()) return false;
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(w->Query()->findRandomPoint(&DefaultFilter(), RandomUnit, &ref, p)))
        return false;
    point = {p[0], p[1], p[2]};
    return true;
}

bool RandomPointInRange(Vec3 center, float radius, Vec3& point) {
    auto* w = World();
    if (!w || !w->HasData()) return false;
    unsigned int start = 0;
    Vec3 onMesh;
    // At least 2 units are searched, so that a tiny radius still finds a start polygon.
    if (!w->Nearest(center, Vec3(std::max(radius, 2.f)), onMesh, &start)) return false;
    dtPolyRef ref = 0;
    float p[3];
    // The circle limits which polygons Detour visits, not the point itself, which can land
    // somewhat outside.
    if (dtStatusFailed(w->Query()->findRandomPointAroundCircle(
            start, &onMesh.x, radius, &DefaultFilter(), RandomUnit, &ref, p)))
        return false;
    point = {p[0], p[1], p[2]};
    return true;
}

bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    auto* w = World();
    if (!w || !w->HasData()) return false;
    unsigned int a = 0, b = 0;
    Vec3 start, end;
    if (!w->Nearest(from, Vec3(2, 4, 2), start, &a) || !w->Nearest(to, Vec3(2, 4, 2), end, &b))
        return false;
    dtPolyRef path[512];
    int n = 0;
    dtStatus st = w->Query()->findPath(a, b, &start.x, &end.x, &DefaultFilter(), path, &n, 512);
    if (dtStatusFailed(st) || n == 0) return false;
    float straight[512 * 3];
    int ns = 0;
    w->Query()->findStraightPath(&start.x, &end.x, path, n, straight, nullptr, nullptr, &ns, 512);
    for (int i = 0; i < ns; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    // A partial path ends short of the goal.
    if (dtStatusDetail(st, DT_PARTIAL_RESULT)) return false;
    // Compared with the snapped goal, not `to`, so a goal slightly off the mesh still counts as
    // reached.
    return !corners.empty() && glm::length(corners.back() - end) < 0.1f;
}

}  // namespace NavMesh
}  // namespace Rz
