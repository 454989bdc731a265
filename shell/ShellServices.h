#pragma once
// The services of the shell: the game's sound (the persistent sound controller) and changes of
// scene with the fade (the persistent fade system).

#include "interfaces/GameServices.h"

void InstallShellServices(Game::GameServices& services);
