#pragma once
// Reuses copies of a template instead of creating and destroying them: Spawn hands out a
// parked copy when there is one (else makes a new one), Despawn parks it again (switched off).
// Each engine keeps its own pool; copies die with their scene like any object, and a parked
// copy that is gone by then is simply forgotten.
//
//   GameObject& stone = ObjectPool::Spawn(*stonePrefab, {x, 15, z}, Math::Identity);
//   ... ObjectPool::Despawn(stone);

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz::ObjectPool {

// An active copy of `prefab` at `position` / `rotation`, at the scene's top level.
GameObject& Spawn(const GameObject& prefab, Vec3 position, Quat rotation);
// Switches `object` off and keeps it for the next Spawn of its template. An object that did
// not come from the pool is destroyed instead.
void Despawn(GameObject& object);
// Parked copies of `prefab` now.
int ParkedCount(const GameObject& prefab);
// Copies of `prefab` handed out and not yet returned.
int ActiveCount(const GameObject& prefab);

}  // namespace Rz::ObjectPool
