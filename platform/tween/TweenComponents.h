#pragma once
// Makes the tween components known to scene and prefab files.

namespace Rz {
void RegisterTweenComponents();
}
