/*
 * Declares one component that holds a level's scene references, its tunable values and its
 * run-time state side by side. Authored members are handed by name to a visitor through Fields,
 * while run-time members stay out of it. Gameplay drives the state through calls without arguments
 * such as AddScore or MinusHealth, and other code looks at it through small inline read-outs that
 * return stored values and compute nothing. Behaviour that differs by mode sits behind a single
 * owned IModeHandler, and work that spans time is expressed as Rz::Routine.
 */
#pragma once
// The level controller of the gameplay scene (tag "GameController"): turns the game manager's
// choices into a running level for all four modes, runs the level clock, the score, health,
// energy and boost bars that gameplay feeds, decides how the level ends (result panels, revive,
// coins, unlocking, save file, progression events, interstitials) and leads out of the scene.

#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/LevelData.h"
#include "core/PlayerAttributes.h"
#include "core/ScreenFader.h"
#include "interfaces/IModeHandler.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "project/ProjectEnums.h"

// The unique_ptr that holds the mode handler deletes the implicit copy operations, so a controller
// must be passed by pointer or reference and cannot be duplicated by value.
class Lumo_GameController : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_GameController)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;
    using GameMode = VornikInteractive::Lumo::Generic::GameMode;
    using CurrencyTypes = VornikInteractive::Lumo::Generic::CurrencyTypes;
    using LevelData = VornikInteractive::Lumo::Controllers::LevelData;
    using GamePlayUI = VornikInteractive::Lumo::Controllers::GamePlayUI;
    using PlayerAttributes = VornikInteractive::Lumo::Controllers::PlayerAttributes;
    using GameOverReason = VornikInteractive::Lumo::Controllers::GameOverReason;
    using ObjectRef = Rz::Ref<Rz::GameObject>;

    // ---- authored in the scene ----
    Scenes PreviousScene = Scenes::MainMenu;
    // Has the same default as CurrentScene, Prototype, so until one of them is set the next scene
    // and the current scene are the same value.
    Scenes NextScene = Scenes::Prototype;
    bool EnableLoadingScreen = false;
    GameMode ModeType = GameMode::LevelMode;
    int StartLevel = 1;
    int LevelTime = 0;
    int ReviveTimer = 45;
    GamePlayUI Interface;
    bool DeactivateOnStart = false;
    std::vector<PlayerAttributes> Players;
    bool EnableBriefing = false;
    std::vector<LevelData> Levels;
    bool EnableSurvivalBriefing = false;
    // These levels are separate members and not entries of Levels, so a loop over Levels never
    // reaches them; a change meant for every level has to be applied here as well.
    LevelData RerizorChaserLevel, RerizorSurvivalLevel, RerizorRampageLevel;
    bool EnableReason = false;
    // The clock's colour in the last 15 s: a light red that reads at 4.5:1 on its dark plate.
    static constexpr Rz::Color kClockWarningColor{1.f, 0.5f, 0.45f, 1};
    // CheckLevelStatus and SetGameOverReason take a reason as a plain integer, so the order of
    // this list matters: inserting an entry at the front moves the one at index 0 to index 1.
    std::vector<GameOverReason> Reasons;
    float GameLooseDelay = 0;
    ObjectRef healthBarFill, scoreFill, energyFill;
    ObjectRef scoreField, targetScoreText, highScoreText, lastScoreText, carDestroyedText;
    std::vector<ObjectRef> indicators;
    ObjectRef highScoreObj;
    ObjectRef boostButton;
    ObjectRef _backViewMirror;
    ObjectRef senstivitySlider, senstivityButton, senstivityPanel;
    ObjectRef NoAdPopup;
    ObjectRef LeaderboardOKBtn;
    ObjectRef UIRenderer;
    ObjectRef otherModes, rerizorRampageMode;
    std::vector<ObjectRef> Environments;
    ObjectRef MedowEnv, DesertEnv;
    ObjectRef AiCars;
    Rz::Ref<ScreenFader> Fader;

    // ---- run-time state read by gameplay and tests ----
    int _score = 0;
    // A public run-time value like _score; neither is passed to Fields, so a visitor does not see
    // them and they begin at 0 in each new controller.
    int targetScore = 0;
    // Rampage cars spawned so far; cleared when the controller goes.
    static inline int CountOfCars = 0;

    // Calls the visitor once per authored member with a text key and the member itself. Members
    // are passed as lvalues, so the same list serves a visitor that reads them and one that writes
    // them. A new authored member needs its own line here or visitors will not know of it. The key
    // is independent of the C++ identifier: after renaming a member, keeping the old string keeps
    // the name that visitors see.
    template <class V>
    void Fields(V& v) {
        v("PreviousScene", PreviousScene);
        v("NextScene", NextScene);
        v("EnableLoadingScreen", EnableLoadingScreen);
        v("ModeType", ModeType);
        v("StartLevel", StartLevel);
        v("LevelTime", LevelTime);
        v("ReviveTimer", ReviveTimer);
        v("Interface", Interface);
        v("DeactivateOnStart", DeactivateOnStart);
        v("Players", Players);
        v("EnableBriefing", EnableBriefing);
        v("Levels", Levels);
        v("EnableSurvivalBriefing", EnableSurvivalBriefing);
        v("RerizorChaserLevel", RerizorChaserLevel);
        v("RerizorSurvivalLevel", RerizorSurvivalLevel);
        v("RerizorRampageLevel", RerizorRampageLevel);
        v("EnableReason", EnableReason);
        v("Reasons", Reasons);
        v("GameLooseDelay", GameLooseDelay);
        v("healthBarFill", healthBarFill);
        v("scoreFill", scoreFill);
        v("energyFill", energyFill);
        v("scoreField", scoreField);
        v("targetScoreText", targetScoreText);
        v("highScoreText", highScoreText);
        v("lastScoreText", lastScoreText);
        v("carDestroyedText", carDestroyedText);
        v("indicators", indicators);
        v("highScoreObj", highScoreObj);
        v("boostButton", boostButton);
        v("_backViewMirror", _backViewMirror);
        v("senstivitySlider", senstivitySlider);
        v("senstivityButton", senstivityButton);
        v("senstivityPanel", senstivityPanel);
        v("NoAdPopup", NoAdPopup);
        v("LeaderboardOKBtn", LeaderboardOKBtn);
        v("UIRenderer", UIRenderer);
        v("otherModes", otherModes);
        v("rerizorRampageMode", rerizorRampageMode);
        v("Environments", Environments);
        v("MedowEnv", MedowEnv);
        v("DesertEnv", DesertEnv);
        v("AiCars", AiCars);
        v("Fader", Fader);
    }

    // ---- engine callbacks ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- set-up ----
    void InitializeController();
    void InitializeScene();
    void InitializeLevel();
    void InitializePlayers();
    void SpawnPlayers();
    void SetupCurrentLevel();
    void ActivateCurrentLevel();
    void ActivateRerizorChaserMode();
    void ActivateRerizorRampageMode();
    void ActivateRerizorSurvivalMode();
    void TurnOffAllEnv();
    // Takes the handler by value, so the caller gives up ownership and has to pass a temporary or
    // use std::move.
    void SetModeHandler(std::unique_ptr<IModeHandler> newMode);
    // Lends the handler without giving up ownership. The result is null while no handler is held,
    // and a kept pointer dangles once the handler is replaced or the controller is destroyed, so
    // fetch it afresh for each use.
    IModeHandler* CurrentModeHandler() const { return currentMode.get(); }
    void SetObjectPosition(Rz::GameObject* object, Rz::Transform* place);
    void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer);
    void ActivatePlayer(int PlayerIndex);
    void DeactivatePlayer(int PlayerIndex, bool isActive);
    Rz::GameObject* GetActiveMainPlayer() const { return MainPlayer.Get(); }
    void ActivateObjective();
    void ObjectiveInstruction();
    // Text and label are taken by value, so the routine has its own copies and does not rely on
    // the caller's string living as long as the animation.
    Rz::Routine AnimateBriefing(std::string fullText, ObjectRef label);
    void HideLevelBrief();

    // ---- called by gameplay ----
    void AddScore();
    void MinusScore();
    void InitializeTargetScore();
    void InitializedLevelScoring();
    void AddHighScore();
    void AddHealth();
    void MinusHealth();
    void AddEnergy();
    void AddDestoyedCar();
    void IncreaseTime();
    void RemoveEnergy();

    // ---- buttons and scene wiring ----
    void PauseGame();
    void ResumeGame();
    void OpenSettings();
    void CloseSettings();
    void SaveSenstivity();
    void DiscardSenstivity();
    void ReviveAD();
    void CancelRevive();
    void ShowRewardedVideo();
    void BoostStart();
    void LoadCurrentLevel();
    void LoadNextLevel();
    void LoadPreviousLevel();
    void StoreOpen();
    void ToggleAiCars();
    void ResetTimerScale();
    void TurnOffAudioListener();
    void SwapChildIndices(Rz::GameObject* obj1, Rz::GameObject* obj2);
    void ButtonPressedSFX();
    int CalculateRewardAmount(int index);
    void SaveRewards(CurrencyTypes RewardType, int rewardAmount);
    void GiveRewards();

    // ---- outcome ----
    void GameTimer();
    void CheckLevelStatus(int ReasonIndex);
    void SetGameOverReason(int reasonIndex);
    void UpdateLevel();
    void VictorySound();
    void FailedSoundEffect();
    void CompleteEvent();
    void FailedEvent();
    void ReviveHealthAndTimer();
    void RewardedVideoCompleted();
    Rz::Routine BoostHandler();
    Rz::Routine ReduceEnergy(float startAmount, float endAmount);
    void LoadRerizorSenstivity();

    // ---- read-outs ----
    int CurrentLevelNumber() const { return currentLevel; }
    int CurrentPlayerNumber() const { return currentPlayer; }
    int TotalObjectiveCount() const { return TotalObjectives; }
    int CompletedObjectiveCount() const { return CompletedObjectives; }
    int RemainingObjectiveCount() const { return RemainingObjectives; }
    // Returns a reference to the stored string, as CurrentBriefingText does. It follows later
    // changes and is valid only as long as the controller; copy it to keep a snapshot.
    const std::string& CurrentTime() const { return currentTime; }
    const std::string& CurrentBriefingText() const { return currentText; }
    bool IsGameEnd() const { return _isGameEnd; }
    int DestroyedCars() const { return _carDestroyed; }
    int Reward() const { return reward; }
    float TimePercent() const { return TimePerct; }
    bool IsLoadingNextScene() const { return StartLoadNextScene; }
    int PlayableLevelCount() const { return PlayableLevels; }
    float ScoreStep() const { return _toAdd; }

    // Static, so the table can be filled for the type without a controller instance.
    static void Methods(Rz::MethodTable<Lumo_GameController>& m);

  private:
    // A pointer result can be null, whereas ActivateModeCommon takes a reference; check it before
    // dereferencing it to make one.
    LevelData* LevelAt(int number);
    void BriefingSequence(const std::string& text);
    // The level is a non-const reference, so anything changed through it changes the caller's
    // LevelData and not a copy.
    void ActivateModeCommon(LevelData& m);
    void StartClock();
    void ShowClockText(int minutes, int seconds);
    void ChaserLoss();
    void ReviveOffer();
    void ShowFailure();
    void LeaveTo(Scenes scene);
    bool BeginExit();
    void PlaySound(VornikInteractive::Lumo::Generic::SoundType sound);
    void ShowInterstitial(VornikGames::Shared::PlacementNames placement);
    void UnlockNextMode();
    // Pays a won level's coins and remembers them for the rewards label.
    void PayWin(int coins);
    Rz::Routine LevelStatusVerified();

    // Three stored counts, each returned as it stands by its read-out. Nothing derives one from
    // the others, so they must be updated together: with 5 in total and 2 completed, the remaining
    // count has to be written as 3.
    int TotalObjectives = 0, CompletedObjectives = 0, RemainingObjectives = 0;
    // Stored separately from Levels.size(), so adding an entry to Levels does not by itself change
    // what PlayableLevelCount() returns; it starts at 10.
    int PlayableLevels = 10;
    // Both start at 1, as StartLevel and StartPlayer do, while a std::vector starts at index 0.
    // Keep numbers and indices apart when reaching into Levels or Players.
    int currentLevel = 1, currentPlayer = 1;
    int StartPlayer = 1;
    // CurrentTime() returns the text in currentTime and does not format these two, so changing
    // them alone leaves the reported time as it was.
    int minutes = 0, seconds = 0;
    std::string currentTime;
    int ObjectiveMarkerCount = 0;
    ObjectRef MainPlayer;
    Scenes CurrentScene = Scenes::Prototype;
    bool StartLoadNextScene = false;
    // Sole owner of the handler: assigning a new one destroys the previous one, and the last goes
    // with the controller.
    std::unique_ptr<IModeHandler> currentMode;
    std::string currentText;
    float _toAdd = 0;
    bool _isGameEnd = false;
    int _carDestroyed = 0;
    int reward = 0;
    float TimePerct = 0;
    bool ToggleCars = false;
    int levelCoinsPaid_ = 0;  // coins this level has paid so far
    // Each of the three tokens is paired with its own flag. The flag tells whether a subscription
    // is held, so a token of 0 need not carry that meaning; set and clear the two together.
    int initToken_ = 0;
    bool initSubscribed_ = false;
    int reviveToken_ = 0;
    bool reviveSubscribed_ = false;
    int rewardToken_ = 0;
    bool rewardSubscribed_ = false;

  public:
    // Kept for the game manager's relay tests.
    int checkLevelStatusCalls = 0;
    // Starts at -1, which is no valid vector index, so it can be told apart from reason 0.
    int lastReasonIndex = -1;
};
