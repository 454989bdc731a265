#pragma once
// Makes the navigation components known to scene and prefab files.

namespace Rz {

void RegisterNavigationComponents();

}  // namespace Rz
