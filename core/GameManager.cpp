/*
 * Creates the single manager on first access and relays level events to the scene's
 * Lumo_GameController. InitializeGC must run once that controller's object exists; until then the
 * relays only log a warning. The fader and sound services are looked up when needed and may be
 * absent.
 */
#include "core/GameManager.h"

#include <string>

#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/ISceneTransitions.h"
#include "interfaces/ISoundService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "project/LumoSettings.h"

using VornikInteractive::Lumo::Generic::GameState;

std::unique_ptr<GameManager> GameManager::instance;

GameManager& GameManager::Instance() {
    if (!instance) {
        // Published before CreateGameObjects, so components woken by it that touch the manager
        // find this one instead of making a second.
        instance.reset(new GameManager());
        instance->CreateGameObjects();
    }
    return *instance;
}

GameManager::GameManager() = default;

void GameManager::ResetForTests() {
    instance.reset();
    SaveData::Instance.reset();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&GameManager::ResetForTests);
}  // namespace

void GameManager::CreateGameObjects() {
    VornikGames::Lumo::Settings::LumoSettings::OverrideSharedData();
    if (auto* transitions = Game::FindService<Game::ISceneTransitions>())
        transitions->CreateFader();
}

void GameManager::InitializeGame() {
    // A record that already exists is kept and nothing is loaded over it; the flag then stays
    // false. Once this branch has run, the flag prevents a second load even if the record is
    // dropped later.
    if (!SaveData::Instance && !isInitialized) {
        isInitialized = true;
        SaveData::Instance = std::make_unique<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    if (!OnGameInitialized.Empty()) OnGameInitialized.Raise();
}

bool GameManager::IsSFXControllerAvailable() {
    auto* sound = Game::FindService<Game::ISoundService>();
    return sound && sound->IsAvailable();
}

void GameManager::InitializeGC() {
    // Cleared first, so a scene without a tagged controller object doesn't keep the previous
    // scene's reference.
    GC.Reset();
    if (Rz::GameObject* go = Rz::GameObject::FindWithTag("GameController"))
        GC = Rz::Ref<Lumo_GameController>(go->GetComponent<Lumo_GameController>());
}

Lumo_GameController* GameManager::LevelController(const char* call) {
    Lumo_GameController* gc = GC.Get();
    if (!gc) Rz::Log::Warning(std::string("No level controller for ") + call);
    return gc;
}

void GameManager::ObjectiveComplete() {
    // The controller is asked after each objective, not just the last: 2 becomes 1 and the check
    // still runs. The count never drops below zero here.
    if (Objectives > 0) --Objectives;
    if (Objectives < 0) return;
    if (auto* gc = LevelController("ObjectiveComplete")) gc->CheckLevelStatus(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (CurrentGameState == GameState::GameLoose) {
        Rz::Log::Warning("Game loose is being called multiple times !");
        return;
    }
    // Set before the controller is called, so a second loss reported during that call stops at the
    // check above.
    CurrentGameState = GameState::GameLoose;
    if (auto* gc = LevelController("GameLoose")) gc->CheckLevelStatus(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (auto* gc = LevelController("SwitchPlayer")) gc->SwitchPlayer(index, active);
}

void GameManager::PauseTimer() {
    // Records the state only; the manager runs no clock of its own.
    CurrentGameState = GameState::GamePaused;
}
void GameManager::ResumeTimer() {
    CurrentGameState = GameState::GameResumed;
}
