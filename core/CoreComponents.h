#pragma once
// Registers the core's component types with the scene files.

namespace Rz {
void RegisterCoreComponents();
}
