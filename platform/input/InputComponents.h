#pragma once
// Makes the input components (the on-screen joystick) known to scene files.

namespace Rz {

void RegisterInputComponents();

}  // namespace Rz
