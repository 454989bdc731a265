#pragma once
// The services of the gameplay: the modes' gameplay as the level controller asks for it, and
// the gameplay's own table of outside calls (GameplayPorts), bound to the real libraries.

#include "interfaces/GameServices.h"

void InstallGameplayServices(Game::GameServices& services);
