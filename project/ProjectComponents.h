#pragma once
// Registers the project library's component types with the scene files.

namespace Rz {
void RegisterProjectComponents();
}
