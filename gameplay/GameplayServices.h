#pragma once
// The services of the gameplay: the modes' gameplay as the level controller asks for it.

#include "interfaces/GameServices.h"

void InstallGameplayServices(Game::GameServices& services);
