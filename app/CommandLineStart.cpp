#include "app/CommandLineStart.h"

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/Log.h"

namespace Rerizor {

CommandLineStart::CommandLineStart(std::string mode, std::string scene)
    : mode_(std::move(mode)), scene_(std::move(scene)) {}

std::string CommandLineStart::SceneToOpen() {
    using VornikInteractive::Lumo::Generic::GameMode;
    using VornikInteractive::Lumo::Generic::Scenes;
    if (mode_.empty()) return scene_;
    // The choices the main menu and the selection screens would have made. The mode is asked
    // for by name, so the player is taken to know the game already.
    GameManager& gm = GameManager::Instance();
    if (SaveData* save = SaveData::Instance.get();
        save && (!save->isTutorial || !save->carTutorial)) {
        save->isTutorial = save->carTutorial = true;
        Lumo_SaveSystem::SaveProgress();
        Rz::Log::Info("--mode " + mode_ +
                      ": playing as a returning player, both tutorials counted as done");
    }
    gm.CurrentGameMode = mode_ == "rampage"  ? GameMode::RerizorRampage
                         : mode_ == "chaser" ? GameMode::RerizorChaser
                         : mode_ == "level"  ? GameMode::LevelMode
                                             : GameMode::RerizorSurvival;
    gm.SessionStartScene = mode_ == "rampage" ? Scenes::RerizorSelection : Scenes::PlayerSelection;
    gm.CurrentTutMode = TutorialModes::None;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = mode_ == "rampage" ? 6 : 1;  // the scene's sixth player is the tornado
    gm.EnvironmentIndex = 0;
    return scene_.empty() ? "Prototype" : scene_;
}

}  // namespace Rerizor
