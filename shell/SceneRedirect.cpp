/*
 * Stores the target scene in the game manager, then opens the loading screen, through the fade
 * system or directly when there is none.
 */
#include "shell/SceneRedirect.h"

#include "core/GameManager.h"
#include "platform/engine/SceneManager.h"
#include "shell/FadeSystem.h"

using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::ToString;

void SceneRedirect::Start() {
    GameManager::Instance().NextSceneToLoad = Target;
    if (auto* fade = FadeSystem::Instance())
        fade->LoadScene(ToString(Scenes::LoadingScreen));
    else
        Rz::SceneManager::LoadScene(ToString(Scenes::LoadingScreen));
}
