#pragma once
// Registers the level controller, its display helpers and the faders with the scene files.

void RegisterLevelComponents();
