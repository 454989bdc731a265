#pragma once
// Registers the shell's component types with the scene files.

namespace Rz {
void RegisterShellComponents();
}
