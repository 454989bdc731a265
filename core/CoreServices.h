#pragma once
// The services of the game core: the player's car handed to the vehicle package, and the
// player's progress as the save record holds it.

#include "interfaces/GameServices.h"

void InstallCoreServices(Game::GameServices& services);
