/*
 * Ends a tutorial and prepares the game manager for the gameplay scene. CompleteTutorial stores
 * the played flag, saves and then calls GoToGameplay, which can also be called by itself and then
 * marks nothing. Only GoToGameplay may set leaving_, because it returns at once when the flag is
 * already set.
 */
#include "shell/TutorialHandOver.h"

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/SceneManager.h"
#include "shell/FadeSystem.h"

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::ToString;

namespace {
bool CarTutorial() {
    return GameManager::Instance().CurrentTutMode == TutorialModes::CarTutorial;
}
}  // namespace

void TutorialHandOver::Start() {
    HudWidgets::SetText(TitleText.Get(), CarTutorial() ? "Car tutorial" : "Tornado tutorial");
}

void TutorialHandOver::CompleteTutorial() {
    if (leaving_) return;
    if (SaveData* save = SaveData::Instance.get()) {
        if (CarTutorial())
            save->carTutorial = true;
        else
            save->isTutorial = true;
    }
    Lumo_SaveSystem::SaveProgress();
    GoToGameplay();
}

void TutorialHandOver::GoToGameplay() {
    if (leaving_) return;
    leaving_ = true;
    GameManager& gm = GameManager::Instance();
    // Read before CurrentTutMode is reset to None below; after that CarTutorial() is false, and a
    // car player would be sent on as a tornado.
    const bool car = CarTutorial();
    gm.currentMode = SaveData::Instance ? SaveData::Instance->GetHighestModeIndex() : 0;
    gm.CurrentGameMode = car ? GameMode::RerizorChaser : GameMode::RerizorRampage;
    gm.CurrentTutMode = TutorialModes::None;
    gm.EnvironmentIndex = 0;
    gm.NextSceneToLoad = NextScene;
    if (!car) gm.CurrentPlayer = 6;  // the first tornado
    if (auto* fade = FadeSystem::Instance())
        fade->LoadScene(ToString(NextScene));
    else
        Rz::SceneManager::LoadScene(ToString(NextScene));
}
