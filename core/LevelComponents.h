#pragma once
// Registers the level controller, its display panels and the faders with the scene files.

void RegisterLevelComponents();
