#pragma once
// What every screen controller does the same way: change scene through the fade system, and
// play a sound when the sound controller is there.

#include <string>

#include "core/GameEnums.h"

namespace ScreenHelpers {

// FadeSystem::LoadScene, or a plain load when the fade system is missing.
void LoadThroughFade(const std::string& sceneName);
// The sound controller's effect, when it exists.
void PlaySound(VornikInteractive::Lumo::Generic::SoundType sound);
// The menu loop (started once; a running loop goes on), when the sound controller exists.
void PlayMenuMusic();

}  // namespace ScreenHelpers
