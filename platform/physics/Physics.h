#pragma once
// Scene queries and the layer collision matrix. Queries see trigger colliders too; a ray that
// starts inside a collider does not report that collider. The layer matrix applies scene-wide,
// to solid contacts and to trigger reports alike.

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace Rz {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

namespace Physics {

inline constexpr int AllLayers = -1;
inline constexpr int LayerCount = 32;

// First hit along the ray within `maxDistance` on the layers of `layerMask`.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             int layerMask = AllLayers);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, int layerMask = AllLayers);
// Every collider touching the sphere, each once.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = AllLayers);
// Stops (or restores) every contact and trigger report between layers `a` and `b`.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
Vec3 Gravity();
void SetGravity(Vec3 gravity);

}  // namespace Physics
}  // namespace Rz
