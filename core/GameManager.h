#pragma once
// The one process-wide object that carries the player's choices and the running level's state
// from screen to screen. A plain object, made on first use of Instance() and never replaced:
// on creation it copies the settings into the shared project state and makes the persistent
// fade system; the first InitializeGame() makes and loads the save record.
//
// Screen start-up protocol: a screen's controller, when created, subscribes its set-up to
// OnGameInitialized, then calls InitializeGame(); the event is raised at once and the handler
// removes itself (Remove(token)) before or while it sets the screen up.

#include <memory>

#include "core/GameEnums.h"
#include "core/Lumo_GameController.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

class GameManager {
  public:
    using onGameInitialized = Rz::Event<>;

    static GameManager& Instance();

    // Raised by every InitializeGame() call.
    onGameInitialized OnGameInitialized;
    int CurrentLevel = 1;
    int CurrentPlayer = 1;
    int Objectives = 1;
    bool isPlayerRevived = false;
    int currentMode = 0;
    int EnvironmentIndex = 0;
    VornikInteractive::Lumo::Generic::Scenes SessionStartScene =
        VornikInteractive::Lumo::Generic::Scenes::Prototype;
    VornikInteractive::Lumo::Generic::Scenes NextSceneToLoad =
        VornikInteractive::Lumo::Generic::Scenes::SplashScreen;
    VornikInteractive::Lumo::Generic::GameMode CurrentGameMode =
        VornikInteractive::Lumo::Generic::GameMode::LevelMode;
    TutorialModes CurrentTutMode = TutorialModes::RerizorTutorial;
    VornikInteractive::Lumo::Generic::GameState CurrentGameState =
        VornikInteractive::Lumo::Generic::GameState::None;
    // The level controller of the current gameplay scene (empty outside gameplay).
    Rz::Ref<Lumo_GameController> GC;

    // First call: make the save record and load the save file. Every call: raise
    // OnGameInitialized.
    void InitializeGame();
    void CreateGameObjects();
    // Whether the persistent sound controller exists; ask before every sound.
    static bool IsSFXControllerAvailable();
    void InitializeGC();
    void ObjectiveComplete();
    void GameLoose(int reasonIndex);
    void SwitchPlayer(int index, bool active);
    void PauseTimer();
    void ResumeTimer();

    // Drops the manager (and the save record hung from it). The game never does this; tests do,
    // because each test runs its own engine and data folder and must start from a first access.
    static void ResetForTests();

  private:
    GameManager();
    // The relays need the level controller; without one the call is logged, not made.
    Lumo_GameController* LevelController(const char* call);

    static std::unique_ptr<GameManager> instance;
    bool isInitialized = false;
};
