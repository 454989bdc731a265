#pragma once
// Makes the physics components known to scene and prefab files.

namespace Rz {

void RegisterPhysicsComponents();

}  // namespace Rz
