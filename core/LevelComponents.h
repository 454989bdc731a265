#pragma once
// Registers the level controller, its display helpers and the faders with the scene files,
// and the vehicle package the gameplay scene's cars need.

void RegisterLevelComponents();
