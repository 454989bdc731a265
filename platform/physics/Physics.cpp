/*
 * Forwards scene queries and layer settings to the running physics world. Without one, queries
 * find nothing and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace Rz::Physics {

namespace {
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) {
        // One flag serves all callers, so only the first call without a world is logged, whichever
        // function made it.
        static bool warned = false;
        if (!warned) Log::Warning(std::string("Physics.") + what + ": no physics world is running");
        warned = true;
    }
    return w;
}
}  // namespace

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask) {
    auto* w = World("Raycast");
    // Cleared before the world is checked, so no old hit survives a failed call.
    hit = RaycastHit{};
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask);
}

std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask) {
    auto* w = World("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (auto* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    auto* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(a, b);
}

Vec3 Gravity() {
    // Looks the world up directly, so reading gravity without one gives no warning, just the value
    // a new world starts with.
    auto* w = PhysicsWorld::Find();
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void SetGravity(Vec3 gravity) {
    if (auto* w = World("SetGravity")) w->SetGravity(gravity);
}

}  // namespace Rz::Physics
