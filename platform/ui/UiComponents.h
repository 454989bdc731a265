#pragma once
// Makes the UI components known to scene files.

namespace Rz {

void RegisterUiComponents();

}  // namespace Rz
