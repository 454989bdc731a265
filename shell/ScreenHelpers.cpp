/*
 * Small wrappers that let screens change scene or play sound without checking for the controllers
 * themselves; a missing sound controller means silence, not an error.
 */
#include "shell/ScreenHelpers.h"

#include "core/GameManager.h"
#include "platform/engine/SceneManager.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"

namespace ScreenHelpers {

void LoadThroughFade(const std::string& sceneName) {
    if (auto* fade = FadeSystem::Instance())
        fade->LoadScene(sceneName);
    else
        Rz::SceneManager::LoadScene(sceneName);
}

// Both the manager's availability check and the instance must hold, otherwise the request is
// dropped.
void PlaySound(VornikInteractive::Lumo::Generic::SoundType sound) {
    if (!GameManager::IsSFXControllerAvailable()) return;
    if (auto* sfx = Lumo_SFXController::Instance()) sfx->PlaySingleSFX(sound);
}

void PlayMenuMusic() {
    if (!GameManager::IsSFXControllerAvailable()) return;
    if (auto* sfx = Lumo_SFXController::Instance())
        sfx->PlayMusicLoop(VornikInteractive::Lumo::Generic::SoundType::MenusMusic);
}

}  // namespace ScreenHelpers
