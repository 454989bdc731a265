#pragma once
// Makes the render components known to scene files.

namespace Rz {

void RegisterRenderComponents();

}  // namespace Rz
