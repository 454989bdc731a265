#pragma once
// Makes the UI components (the on-screen joystick among them) known to scene files.

namespace Rz {

void RegisterUiComponents();

}  // namespace Rz
