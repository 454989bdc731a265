/*
 * Runs one play of a level, from set-up through clock, score and health to the result panels and
 * the next scene. Awake subscribes to the game manager's initialization event, whose handler
 * places the players and activates a numbered level or one of three mode levels. The clock, score
 * and health report an ending to the game manager; CheckLevelStatus reads the game state and
 * objective count, then introduces the next objective or starts the coroutine that shows the
 * result. The flag _isGameEnd keeps score and health from ending a level twice, and a revive
 * clears it. Ads, analytics and vehicle steps are skipped when their service is absent.
 */
#include "core/Lumo_GameController.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "core/GameControllerAssistant.h"
#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "interfaces/IIndicatorService.h"
#include "interfaces/IModeGameplay.h"
#include "interfaces/ISceneTransitions.h"
#include "interfaces/ISoundService.h"
#include "interfaces/IStoreService.h"
#include "interfaces/IVehicleService.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Device.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "project/LumoSettings.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::PlacementNames;
using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::GameState;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::SoundType;

namespace {

// Clock arithmetic on authored values saturates at the int range instead of overflowing.
int ClampToInt(int64_t value) {
    // The value has to arrive as int64_t: clamping an int that had already overflowed would come
    // too late.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
int LevelSeconds(int minutes, int seconds) {
    // The braces widen minutes before the multiplication, so the product is formed in 64 bits. 2
    // minutes and 30 seconds give 150, while 40,000,000 minutes come out as INT_MAX.
    return ClampToInt(int64_t{minutes} * 60 + seconds);
}

// Climbs the given number of parents, so 0 gives the object itself and 2 its grandparent; a null
// object or a chain that ends early gives null. Callers use it to switch the frame around a bar or
// label that has no reference of its own. The counts they pass mirror the nesting in the scene, so
// moving such a bar in the hierarchy changes what is switched.
Rz::GameObject* Ancestor(Rz::GameObject* object, int levels) {
    if (!object) return nullptr;
    Rz::Transform* t = &object->GetTransform();
    for (int i = 0; i < levels && t; ++i)
        t = t->Parent();
    return t ? &t->GetGameObject() : nullptr;
}

void Show(const Rz::Ref<Rz::GameObject>& object, bool on) {
    HudWidgets::SetActive(object.Get(), on);
}

// Both fields are padded to two digits but not limited to them: 1 and 5 give 01:05, and 125 and 0
// give 125:00. The buffer has room for two ints of 11 characters, the colon and the terminator, 24
// bytes in all.
std::string ClockText(int minutes, int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

using Game::FindService;

// The Rampage objectives still open; nothing when the scene has no objective tracker.
std::optional<int> RampageObjectivesLeft() {
    auto* mode = FindService<Game::IModeGameplay>();
    // A missing service and a service that reports nothing both come back as nullopt. That must
    // stay distinct from 0, which GameTimer takes as all objectives done and pays as a win.
    return mode ? mode->RampageObjectivesCount() : std::nullopt;
}

// The mode's gameplay, when a call of the level needs it.
template <class Call>
void WithModeGameplay(Call call) {
    if (auto* mode = FindService<Game::IModeGameplay>()) call(*mode);
}

// The car modes' assistant of the level (none in Rampage).
void InitializeAssistant() {
    if (auto* assistant = Rz::FindObjectOfType<GameControllerAssistant>())
        assistant->InitializeWithGameMode();
    else
        Rz::Log::Info(
            "GameControllerAssistant not found in the scene: InitializeWithGameMode skipped");
}

bool VideoReady() {
    auto* ads = FindService<Game::IAdsService>();
    return ads && ads->IsRewardVideoAvailable();
}
void ShowRewarded(const std::string& placement) {
    if (auto* ads = FindService<Game::IAdsService>()) ads->ShowRewardedVideo(placement);
}
int SubscribeRewarded(std::function<void()> fn) {
    auto* ads = FindService<Game::IAdsService>();
    // Without an ads service the callback is dropped and 0 is returned. Callers do not test the
    // token; they keep a flag beside it that says whether there is something to unsubscribe.
    return ads ? ads->SubscribeRewardedVideoComplete(std::move(fn)) : 0;
}
void UnsubscribeRewarded(int token) {
    if (auto* ads = FindService<Game::IAdsService>()) ads->UnsubscribeRewardedVideoComplete(token);
}
// Takes the event as a member-function pointer, so that start, complete and fail share one lookup
// and one null test.
void Progression(void (Game::IAnalyticsEvents::*event)(const std::string&),
                 const std::string& name) {
    if (auto* analytics = FindService<Game::IAnalyticsEvents>()) (analytics->*event)(name);
}

std::string HandlerName(const IModeHandler& handler) {
    const char* mangled = typeid(handler).name();
    int status = 0;
    // Given no buffer, __cxa_demangle allocates its result with malloc, so it is released with
    // std::free after the text has been copied. On failure it returns null: the mangled name is
    // used instead, and freeing null does nothing.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && plain) ? plain : mangled;
    std::free(plain);
    return name;
}

// Returns null after logging an error when no save is loaded, so callers test the result before
// use. The pointer is borrowed; SaveData::Instance keeps the ownership.
SaveData* Save() {
    if (!SaveData::Instance) Rz::Log::Error("Save data is not loaded");
    return SaveData::Instance.get();
}

GameManager& GM() {
    return GameManager::Instance();
}

// Starts the in-level fade; a level without a fader starts without it.
void StartFade(ScreenFader* fader) {
    if (fader) fader->StartCoroutine(fader->FadeInAndOut());
}

void SetTimeScale(float scale) {
    Rz::Time::SetTimeScale(scale);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and set-up

void Lumo_GameController::Awake() {
    std::pair<int, int> rate{Rz::Device::RefreshRateNumerator(),
                             Rz::Device::RefreshRateDenominator()};
    // The rate is a fraction and the integer division drops the remainder: 60000 over 1001 gives a
    // target of 59. A denominator of 0 leaves the target frame rate as it was.
    if (rate.second > 0) Rz::Time::SetTargetFrameRate(rate.first / rate.second);

    GameManager& gm = GM();
    // The subscription comes before InitializeGame, so an event raised during that call already
    // reaches InitializeController. The token and the flag are kept so that the handler or
    // OnDestroy can take the callback off again.
    initToken_ = gm.OnGameInitialized.Add([this] { InitializeController(); });
    initSubscribed_ = true;
    gm.InitializeGame();
}

// The order of the steps matters. InitializeLevel picks the level and player numbers that
// SpawnPlayers needs, and hiding all players has to come before one is shown. The mode switch is
// last because activating a numbered level destroys the holders of the primary spawn points, which
// SpawnPlayers has to read first.
void Lumo_GameController::InitializeController() {
    GameManager& gm = GM();
    // Unsubscribing at once makes this a one-time handler: a later initialization event does not
    // set the level up again.
    if (initSubscribed_) {
        gm.OnGameInitialized.Remove(initToken_);
        initSubscribed_ = false;
    }
    gm.InitializeGC();
    InitializeScene();
    InitializeLevel();
    InitializePlayers();
    SpawnPlayers();

    // A session that began in the Prototype scene takes its mode from this component's ModeType,
    // and the off-screen indicators are given their camera here.
    if (gm.SessionStartScene == Scenes::Prototype) {
        gm.CurrentGameMode = ModeType;
        if (UIRenderer) {
            if (auto* indicators = FindService<Game::IIndicatorService>())
                indicators->AssignIndicatorCamera(*UIRenderer);
            else
                Rz::Log::Info("Off-screen indicators not available: the renderer keeps its camera");
        }
    }

    // The objects otherModes and rerizorRampageMode are alternatives: Rampage shows the second and
    // hides the first, the other three modes do the reverse. A mode not listed here leaves both as
    // the scene has them.
    switch (gm.CurrentGameMode) {
        case GameMode::RerizorChaser:
            Show(otherModes, true);
            Show(rerizorRampageMode, false);
            ActivateRerizorChaserMode();
            break;
        case GameMode::RerizorRampage:
            Show(_backViewMirror, false);
            Show(otherModes, false);
            Show(rerizorRampageMode, true);
            ActivateRerizorRampageMode();
            break;
        case GameMode::LevelMode:
            // The numbered levels show the object two parents above the score fill; the
            // activations of the three mode levels hide it.
            HudWidgets::SetActive(Ancestor(scoreFill.Get(), 2), true);
            Show(otherModes, true);
            Show(rerizorRampageMode, false);
            SetupCurrentLevel();
            ActivateCurrentLevel();
            break;
        case GameMode::RerizorSurvival:
            Show(otherModes, true);
            Show(rerizorRampageMode, false);
            ActivateRerizorSurvivalMode();
            break;
        default:
            break;
    }
}

// Puts engine-wide settings back before the level is built, because an ending leaves the pause
// time scale set. The listed panels are hidden so that a later step can show just the one it
// needs.
void Lumo_GameController::InitializeScene() {
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    GM().CurrentGameState = GameState::None;
    CurrentScene = Scenes::Prototype;
    PlayableLevels = LumoSettings::GetPlayableLevels();
    Rz::AudioListener::SetPause(false);
    for (auto* panel : {&Interface.PauseScreen, &Interface.LevelBrief, &Interface.LevelFailed,
                        &Interface.LevelComplete, &Interface.GameComplete, &Interface.RewardsPanel,
                        &Interface.GameTimer, &Interface.ReasonPanel})
        Show(*panel, false);
}

// Level numbers count from 1 and the vector from 0: number 1 gives Levels[0], and with 10 levels
// both 0 and 11 give null. The pointer refers into the vector, so it must not be kept across a
// change to the size of Levels.
Lumo_GameController::LevelData* Lumo_GameController::LevelAt(int number) {
    if (number < 1 || number > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(number - 1)];
}

// Decides the level and player by where the session began, then writes the level back to the game
// manager, where the analytics names read it. An empty level list is logged and leaves all these
// numbers untouched.
void Lumo_GameController::InitializeLevel() {
    if (Levels.empty()) {
        Rz::Log::Error("You have not defined any levels in the editor!");
        return;
    }
    // Every level root is hidden first, so that the activation step shows just the one in play.
    for (auto& level : Levels)
        Show(level.LevelObject, false);
    Show(RerizorChaserLevel.LevelObject, false);

    GameManager& gm = GM();
    // PlayerIndex counts from 0 and currentPlayer from 1, hence the 1 added: index 2 becomes
    // player 3. An undefined level is logged and keeps the player already set.
    auto primaryOf = [this](int level) {
        LevelData* l = LevelAt(level);
        if (!l) {
            Rz::Log::Error("Level->" + std::to_string(level) +
                           " has not been defined in the editor!");
            return currentPlayer;
        }
        return l->PrimaryPlayer.PlayerIndex + 1;
    };
    switch (gm.SessionStartScene) {
        // These two starting scenes take the player from the game manager. The other listed ones
        // derive it from the primary player authored in the level.
        case Scenes::PlayerSelection:
        case Scenes::RerizorSelection:
            currentLevel = gm.CurrentLevel;
            currentPlayer = gm.CurrentPlayer;
            break;
        case Scenes::Prototype:
            currentLevel = StartLevel;
            currentPlayer = primaryOf(currentLevel);
            break;
        case Scenes::SplashScreen:
        case Scenes::LoadingScreen:
        case Scenes::MainMenu:
        case Scenes::LevelSelection:
            currentLevel = gm.CurrentLevel;
            currentPlayer = primaryOf(currentLevel);
            break;
        default:
            break;
    }
    gm.CurrentLevel = currentLevel;
    StartLevel = currentLevel;
    StartPlayer = currentPlayer;
}

void Lumo_GameController::InitializePlayers() {
    if (Players.empty()) {
        Rz::Log::Error("No Players have been assigned in the inspector !");
        return;
    }
    // With all players hidden here, SwitchPlayer later shows the one in play. When the flag is
    // off, each keeps the state it has in the scene.
    if (DeactivateOnStart)
        for (auto& p : Players)
            Show(p.PlayerObject, false);
}

// Places the primary player, then the secondary ones. Chaser takes the spawn points from its own
// level record, but the primary index still comes from the numbered level, so currentLevel has to
// be valid in every mode or nobody is placed.
void Lumo_GameController::SpawnPlayers() {
    if (Players.empty()) return;
    const int count = static_cast<int>(Players.size());
    if (currentPlayer > count || currentPlayer < 1) {
        Rz::Log::Error("Player->" + std::to_string(currentPlayer) +
                       " has not been assigned in the inspector !");
        return;
    }
    const bool chaser = GM().CurrentGameMode == GameMode::RerizorChaser;
    LevelData* level = LevelAt(currentLevel);
    LevelData* source = chaser ? &RerizorChaserLevel : level;
    if (!level || !source) return;

    const int primary = level->PrimaryPlayer.PlayerIndex;
    // The index authored in the level is checked here, yet the object moved is that of
    // currentPlayer, which can be another one when the player was taken from the game manager.
    if (primary >= 0 && primary < count) {
        SetObjectPosition(Players[static_cast<size_t>(currentPlayer - 1)].PlayerObject.Get(),
                          source->PrimaryPlayer.SpawnPoint.Get());
        SwitchPlayer(currentPlayer, true);
    }

    if (!source->EnableSecondaryPlayers) return;
    if (source->SecondaryPlayers.empty()) {
        Rz::Log::Warning("You have not specified any secondary players for Level->" +
                         std::to_string(currentLevel));
        return;
    }
    for (auto& spawn : source->SecondaryPlayers) {
        // This index counts from 0, unlike currentPlayer. An entry that repeats the primary index
        // or falls outside the list is logged and skipped, and the remaining entries are still
        // placed.
        const int b = spawn.PlayerIndex;
        if (b == primary) {
            Rz::Log::Error("Secondary player at Index->" + std::to_string(b) +
                           " already specified as primary !");
        } else if (b < 0 || b >= count) {
            Rz::Log::Error("Player at Index->" + std::to_string(b) +
                           " has not been assigned in the inspector !");
        } else {
            SetObjectPosition(Players[static_cast<size_t>(b)].PlayerObject.Get(),
                              spawn.SpawnPoint.Get());
        }
    }
}

// Used for players and items alike. An entry with either reference missing leaves the object where
// the scene put it.
void Lumo_GameController::SetObjectPosition(Rz::GameObject* object, Rz::Transform* place) {
    if (!object || !place) return;
    object->GetTransform().SetPositionAndRotation(place->Position(), place->Rotation());
}

// PlayerIndex counts from 1. The old MainPlayer is switched off before the new one is activated,
// so a switch to the same player ends with it shown; in the opposite order it would end up hidden.
void Lumo_GameController::SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer) {
    if (PlayerIndex < 1 || PlayerIndex > static_cast<int>(Players.size())) {
        Rz::Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
        return;
    }
    if (MainPlayer && DisableCurrentPlayer) MainPlayer->SetActive(false);
    if (currentPlayer >= 1 && currentPlayer <= static_cast<int>(Players.size()))
        Show(Players[static_cast<size_t>(currentPlayer - 1)].PlayerObject, true);
    ActivatePlayer(PlayerIndex);
}

// Makes the object MainPlayer, the reference that later steps use for the engine sound, the
// vehicle registration and the audio listener in Rampage. A number out of range keeps the previous
// one.
void Lumo_GameController::ActivatePlayer(int PlayerIndex) {
    if (PlayerIndex < 1 || PlayerIndex > static_cast<int>(Players.size())) return;
    MainPlayer = Players[static_cast<size_t>(PlayerIndex - 1)].PlayerObject;
    Show(MainPlayer, true);
}

void Lumo_GameController::DeactivatePlayer(int /*PlayerIndex*/, bool isActive) {
    if (isActive) Show(MainPlayer, false);
}

// Prepares the level before it is shown: all markers are hidden, so that ActivateObjective can
// light them one at a time, and the items are moved to their places. Missing objectives,
// instructions or rewards are logged but do not stop the set-up.
void Lumo_GameController::SetupCurrentLevel() {
    HudWidgets::SetActive(Ancestor(targetScoreText.Get(), 2), false);
    LevelData* level = LevelAt(currentLevel);
    if (!level) return;
    if (level->Objectives.empty()) {
        Rz::Log::Error("No Objectives have been defined in the inspector !");
    } else {
        int i = 0;
        for (auto& objective : level->Objectives) {
            ++i;
            Show(objective.ObjectiveMarker, false);
            if (objective.Instruction.empty())
                Rz::Log::Warning("Please write insctruction for Level->" +
                                 std::to_string(currentLevel) + " Objective->" + std::to_string(i) +
                                 " in the inspector !");
        }
    }
    for (auto& item : level->Items)
        SetObjectPosition(item.Item.Get(), item.SpawnPoint.Get());
    if (level->EnableRewards && level->LevelRewards.empty())
        Rz::Log::Error("No Rewards have been defined in the inspector !");
}

// Shows the current level and destroys the roots of the others, so those references are dead for
// the rest of the scene. Their records stay in the vector, which keeps the numbering used by
// LevelAt intact.
void Lumo_GameController::ActivateCurrentLevel() {
    for (int n = 1; n <= static_cast<int>(Levels.size()); ++n) {
        LevelData& level = Levels[static_cast<size_t>(n - 1)];
        if (n == currentLevel)
            Show(level.LevelObject, true);
        else if (level.LevelObject)
            Rz::Destroy(level.LevelObject.Get());
        // The parent of the primary spawn point goes for every level, the current one included.
        // That is possible because the players have been placed by now; a spawn point without a
        // parent is left alone.
        if (Rz::Transform* spawn = level.PrimaryPlayer.SpawnPoint.Get())
            if (Rz::Transform* holder = spawn->Parent()) Rz::Destroy(&holder->GetGameObject());
    }
    LevelData* level = LevelAt(currentLevel);
    if (!level) return;

    TotalObjectives = RemainingObjectives = static_cast<int>(level->Objectives.size());
    CompletedObjectives = 0;
    // This shared count is what CheckLevelStatus uses to tell an intermediate objective from the
    // last one, and GameTimer lets the time run down only while it is above 0.
    GM().Objectives = TotalObjectives;
    // Set with the timer off too, because CalculateRewardAmount compares it with the authored
    // total; a time that has not run down counts as 100 percent.
    LevelTime = LevelSeconds(level->Minutes, level->Seconds);

    if (level->EnableTimer) {
        Show(Interface.GameTimer, true);
        ShowClockText(level->Minutes, level->Seconds);
        StartClock();
    } else {
        Show(Interface.GameTimer, false);
    }
    if (!level->Objectives.empty()) ActivateObjective();
    Show(senstivityButton, false);
}

// Keeps the two numbers, the text and the label in step. They are for display; the countdown
// itself lives in LevelTime.
void Lumo_GameController::ShowClockText(int m, int s) {
    minutes = m;
    seconds = s;
    currentTime = ClockText(m, s);
    HudWidgets::SetText(Interface.TimerText.Get(), currentTime);
}

void Lumo_GameController::StartClock() {
    // The method is found by its registered name, so this string has to match the entry in
    // Methods. CancelInvoke in LevelStatusVerified ends the calls, and a revive schedules them
    // again.
    InvokeRepeating("GameTimer", 0.f, 1.f);
}

// ObjectiveMarkerCount is the number of objectives already introduced and so also the index of the
// next one. With 3 objectives and a count of 1, marker 0 is hidden, marker 1 is shown and the
// count becomes 2. With a count of 3, marker 2 is hidden and nothing follows.
void Lumo_GameController::ActivateObjective() {
    LevelData* level = LevelAt(currentLevel);
    if (!level) return;
    auto& O = level->Objectives;
    const int k = ObjectiveMarkerCount;
    if (k > 0) {
        if (k - 1 < static_cast<int>(O.size()))
            Show(O[static_cast<size_t>(k - 1)].ObjectiveMarker, false);
        if (k >= static_cast<int>(O.size())) return;
    }
    if (k >= static_cast<int>(O.size())) return;
    Show(O[static_cast<size_t>(k)].ObjectiveMarker, true);
    ObjectiveInstruction();
}

// Shows the instruction at the current count and then advances the count, so calling it twice
// would skip an objective.
void Lumo_GameController::ObjectiveInstruction() {
    LevelData* level = LevelAt(currentLevel);
    if (!level || ObjectiveMarkerCount >= static_cast<int>(level->Objectives.size())) return;
    HudWidgets::SetText(Interface.ObjectiveText.Get(),
                        level->Objectives[static_cast<size_t>(ObjectiveMarkerCount)].Instruction);
    ++ObjectiveMarkerCount;
    // CompletedObjectives is 0 just until the first completion, so the level's briefing
    // accompanies the first objective and not the later ones.
    if (EnableBriefing && CompletedObjectives == 0) {
        StartFade(Fader.Get());
        BriefingSequence(level->LevelBrief);
    }
}

// The game state, not the time scale, holds the countdown back: while it is GamePaused, GameTimer
// returns early, until HideLevelBrief changes it. The time scale stays at its default while the
// text is typed out.
void Lumo_GameController::BriefingSequence(const std::string& text) {
    StartCoroutine(AnimateBriefing(text, Interface.BriefingText));
    Show(Interface.LevelBrief, true);
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    GM().CurrentGameState = GameState::GamePaused;
}

// The text is taken by value because the coroutine goes on after its caller has returned; a
// reference could point to a string that is gone by the next step.
Rz::Routine Lumo_GameController::AnimateBriefing(std::string fullText, ObjectRef label) {
    // One character per step: a step never ends inside a multi-byte UTF-8 sequence.
    std::vector<size_t> ends{0};
    // A byte of the form 10xxxxxx continues a character, so a cut is allowed before any other byte
    // and at the end. For an "a" followed by a two-byte letter the ends are 0, 1 and 3. An empty
    // text has the single end 0.
    for (size_t i = 1; i <= fullText.size(); ++i)
        if (i == fullText.size() || (static_cast<unsigned char>(fullText[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    for (size_t end : ends) {
        // The first end is 0, which clears the label of whatever it showed before. At 0.05 seconds
        // a step, 100 characters take about 5 seconds.
        currentText = fullText.substr(0, end);
        HudWidgets::SetText(label.Get(), currentText);
        co_await Rz::Wait::Seconds(0.05f);
    }
}

// Releases the level from the briefing. The state leaves GamePaused before a clock is started, so
// that its ticks count. Rampage and Survival start their clock here; Chaser and the numbered
// levels, if they have a timer, started it on activation, and its ticks were ignored until now.
void Lumo_GameController::HideLevelBrief() {
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    GameManager& gm = GM();
    gm.CurrentGameState = GameState::GameResumed;
    Show(Interface.LevelBrief, false);
    switch (gm.CurrentGameMode) {
        case GameMode::RerizorRampage:
            StartClock();
            break;
        case GameMode::RerizorSurvival:
            StartClock();
            InitializeAssistant();
            break;
        case GameMode::RerizorChaser:
        case GameMode::LevelMode:
            InitializeAssistant();
            break;
        default:
            break;
    }
}

// The part of the activation that the three modes share. Switching EnableReason off keeps
// CheckLevelStatus from opening the reason panel in them, and every numbered level is destroyed
// because none is played.
void Lumo_GameController::ActivateModeCommon(LevelData& m) {
    Show(m.LevelObject, true);
    EnableReason = false;
    HudWidgets::SetActive(Ancestor(Interface.ObjectiveText.Get(), 1), false);

    TotalObjectives = RemainingObjectives = static_cast<int>(m.Objectives.size());
    CompletedObjectives = 0;
    GM().Objectives = TotalObjectives;

    LevelTime = LevelSeconds(m.Minutes, m.Seconds);
    Show(Interface.GameTimer, true);
    if (m.EnableTimer) {
        ShowClockText(m.Minutes, m.Seconds);
        // Rampage and Survival leave the clock to HideLevelBrief; starting it here for them as
        // well would schedule the repeating call twice.
        if (GM().CurrentGameMode == GameMode::RerizorChaser) StartClock();
    }
    for (auto& level : Levels)
        if (level.LevelObject) Rz::Destroy(level.LevelObject.Get());
    for (auto& item : m.Items)
        SetObjectPosition(item.Item.Get(), item.SpawnPoint.Get());
    if (EnableSurvivalBriefing) BriefingSequence(m.LevelBrief);
}

namespace {
// The flag is tested first, so the progress is saved when it changes and not at every start of a
// mode.
void MarkFirstModePlayed() {
    SaveData* save = Save();
    if (save && !save->FirstModePlayed) {
        save->FirstModePlayed = true;
        Lumo_SaveSystem::SaveProgress();
    }
}
}  // namespace

void Lumo_GameController::ActivateRerizorChaserMode() {
    StartFade(Fader.Get());
    MarkFirstModePlayed();
    Show(senstivityButton, false);
    HudWidgets::SetActive(Ancestor(scoreFill.Get(), 2), false);
    ActivateModeCommon(RerizorChaserLevel);
}

void Lumo_GameController::ActivateRerizorRampageMode() {
    // SetModeHandler takes ownership of what the service creates and also accepts null, in which
    // case the mode runs without a handler.
    if (auto* mode = FindService<Game::IModeGameplay>())
        SetModeHandler(mode->CreateRampageHandler());
    else
        Rz::Log::Info("RerizorRampageHandler not available: Rampage runs without a mode handler");
    StartFade(Fader.Get());
    MarkFirstModePlayed();

    Show(senstivityButton, true);
    LoadRerizorSenstivity();
    // Of the shared display, Rampage keeps the energy bar and the sensitivity button; the health,
    // indicator and score parts below are hidden.
    HudWidgets::SetActive(Ancestor(energyFill.Get(), 2), true);
    HudWidgets::SetActive(Ancestor(healthBarFill.Get(), 1), false);
    if (!indicators.empty()) HudWidgets::SetActive(Ancestor(indicators[0].Get(), 2), false);
    Show(highScoreObj, false);
    HudWidgets::SetActive(Ancestor(scoreFill.Get(), 2), false);
    HudWidgets::SetActive(Ancestor(targetScoreText.Get(), 2), false);
    Show(lastScoreText, false);
    ActivateModeCommon(RerizorRampageLevel);
}

void Lumo_GameController::ActivateRerizorSurvivalMode() {
    StartFade(Fader.Get());
    if (SaveData* save = Save()) {
        Show(lastScoreText, true);
        // The last level's score is folded into the best (a level lost to a hazard did not
        // do so), and every level counts from 0 with its label saying so.
        save->previousHighScore = std::max(save->previousHighScore, save->playerHighScore);
        // With a kept best of 900 and a last score of 1200 this label reads 1200; with a last
        // score of 300 it stays at 900.
        HudWidgets::SetText(lastScoreText.Get(),
                            "Last HighScore : " + std::to_string(save->previousHighScore));
        save->playerHighScore = 0;
        HudWidgets::SetText(highScoreText.Get(), "HighScore : 0");
    }
    Show(senstivityButton, false);
    Show(highScoreObj, true);
    HudWidgets::SetActive(Ancestor(scoreFill.Get(), 2), false);
    HudWidgets::SetActive(Ancestor(targetScoreText.Get(), 2), false);
    ActivateModeCommon(RerizorSurvivalLevel);
}

// Takes ownership of the new handler. The old one cleans up before the assignment destroys it, and
// the new one is stored before InitializeMode runs, so code reached from there already finds it in
// currentMode.
void Lumo_GameController::SetModeHandler(std::unique_ptr<IModeHandler> newMode) {
    Rz::Log::Info("SetModeHandler " + (newMode ? HandlerName(*newMode) : std::string("null")));
    if (currentMode) currentMode->CleanupMode();
    currentMode = std::move(newMode);
    if (currentMode) currentMode->InitializeMode();
}

void Lumo_GameController::TurnOffAllEnv() {
    for (auto& env : Environments)
        Show(env, false);
}

void Lumo_GameController::Start() {
    GameManager& gm = GM();
    if (GameManager::IsSFXControllerAvailable())
        FindService<Game::ISoundService>()->PlayMusicLoop(SoundType::MenusMusic);

    const int mode = static_cast<int>(gm.CurrentGameMode);
    // The name carries the mode's number and, in LevelMode, the level's number too: level 7 ends
    // in _gameplay_start_7. ProgressionName builds the complete and failed names the same way, so
    // the events of one level can be matched.
    std::string name = "mode_" + std::to_string(mode) + "_gameplay_start";
    if (gm.CurrentGameMode == GameMode::LevelMode) name += "_" + std::to_string(gm.CurrentLevel);
    Progression(&Game::IAnalyticsEvents::GenericProgressionStart, name);

    // The seconds that a revive adds to the clock. The flag below is cleared so that each level
    // can make one revive offer.
    ReviveTimer = 45;
    gm.isPlayerRevived = false;

    const int e = gm.EnvironmentIndex;
    // All environments go dark and the index then shows one. Index 1 also destroys MedowEnv and
    // index 0 destroys DesertEnv, while a negative index is turned into 0 without destroying
    // either. An index past the list is logged and leaves all of them off.
    TurnOffAllEnv();
    if (e < 0) {
        gm.EnvironmentIndex = 0;
    } else if (gm.EnvironmentIndex == 1) {
        if (MedowEnv) Rz::Destroy(MedowEnv.Get());
    } else if (gm.EnvironmentIndex == 0) {
        if (DesertEnv) Rz::Destroy(DesertEnv.Get());
    }
    if (gm.EnvironmentIndex < static_cast<int>(Environments.size()))
        Show(Environments[static_cast<size_t>(gm.EnvironmentIndex)], true);
    else
        Rz::Log::Error("Environment at index " + std::to_string(gm.EnvironmentIndex) +
                       " does not exist !");
}

void Lumo_GameController::OnDestroy() {
    CountOfCars = 0;
    // The handler goes with the level; its scene objects are being destroyed with it, so it is
    // not asked to clean them up.
    currentMode.reset();
    // The ad callbacks capture this controller, so one left subscribed would let a finished video
    // call into a destroyed object.
    if (reviveSubscribed_) UnsubscribeRewarded(reviveToken_);
    if (rewardSubscribed_) UnsubscribeRewarded(rewardToken_);
    reviveSubscribed_ = rewardSubscribed_ = false;
    // The flag is still set here if the initialization event has not reached this controller. Its
    // callback captures the controller as well, so it has to go too.
    if (initSubscribed_ && GameManager::Instance().OnGameInitialized.Count() > 0)
        GameManager::Instance().OnGameInitialized.Remove(initToken_);
}

// ---------------------------------------------------------------------------------------------
// Sounds, ads and events

void Lumo_GameController::PlaySound(SoundType sound) {
    // The service below is used without a null test, so this check must be true only when the
    // sound service can be found. Start and MusicCall rely on the same rule.
    if (!GameManager::IsSFXControllerAvailable()) return;
    FindService<Game::ISoundService>()->PlaySingleSFX(sound);
}

void Lumo_GameController::ButtonPressedSFX() {
    PlaySound(SoundType::ButtonPressed);
}

void Lumo_GameController::VictorySound() {
    Rz::Log::Info("Victory Sound");
    PlaySound(SoundType::VictorySound);
}

void Lumo_GameController::FailedSoundEffect() {
    PlaySound(GM().CurrentGameMode == GameMode::RerizorRampage ? SoundType::RerizorFailed
                                                               : SoundType::CarFailed);
}

void Lumo_GameController::ShowInterstitial(PlacementNames placement) {
    if (auto* ads = FindService<Game::IAdsService>()) ads->ShowAds(placement);
}

namespace {
std::string ProgressionName(const char* what) {
    GameManager& gm = GM();
    std::string name =
        "mode_" + std::to_string(static_cast<int>(gm.CurrentGameMode)) + "_gameplay_" + what;
    if (gm.CurrentGameMode == GameMode::LevelMode) name += "_" + std::to_string(gm.CurrentLevel);
    return name;
}
void MusicCall(void (Game::ISoundService::*call)()) {
    if (!GameManager::IsSFXControllerAvailable()) return;
    (FindService<Game::ISoundService>()->*call)();
}
}  // namespace

void Lumo_GameController::CompleteEvent() {
    Progression(&Game::IAnalyticsEvents::GenericProgressionComplete, ProgressionName("complete"));
}

void Lumo_GameController::FailedEvent() {
    Progression(&Game::IAnalyticsEvents::GenericProgressionFail, ProgressionName("failed"));
}

// ---------------------------------------------------------------------------------------------
// Clock

void Lumo_GameController::GameTimer() {
    // A paused or lost level keeps its schedule and just skips the tick, so resuming needs no new
    // start of the clock.
    GameManager& gm = GM();
    if (gm.CurrentGameState == GameState::GamePaused || gm.CurrentGameState == GameState::GameLoose)
        return;
    if (LevelTime >= 0 && gm.Objectives > 0) --LevelTime;
    // Division and remainder split the time for the label: 125 seconds show as 02:05.
    ShowClockText(LevelTime / 60, LevelTime % 60);
    // A tick with 16 seconds or more left ends here. From 15 down, each tick colours the label,
    // plays its pulse and sounds the countdown.
    if (LevelTime > 15) return;

    Rz::GameObject* label = Interface.TimerText.Get();
    HudWidgets::SetTextColor(label, kClockWarningColor);
    auto* pulse = label ? label->GetComponent<Rz::TweenAnimation>() : nullptr;
    if (pulse) pulse->Play();
    PlaySound(SoundType::CountDown);

    // With no objective left open the level has been completed already, so a low clock must not
    // decide it again.
    if (LevelTime > 0 || gm.Objectives <= 0) return;

    // The pulse can leave the label at some other size, so its scale is put back to 1 as the
    // animation stops.
    if (label) label->GetTransform().SetLocalScale(Rz::Vec3(1));
    if (pulse) pulse->Pause();
    LevelTime = 0;
    switch (gm.CurrentGameMode) {
        case GameMode::RerizorChaser:
        case GameMode::LevelMode:
            // Set before the outcome is reported, so that score or health calls made while it is
            // handled find the level already decided.
            _isGameEnd = true;
            gm.GameLoose(0);
            break;
        // Running out of time is not a loss in itself here. With objectives still open it is one;
        // with none open the level is won and pays 100 coins.
        case GameMode::RerizorRampage: {
            _isGameEnd = true;
            WithModeGameplay([](Game::IModeGameplay& m) { m.HideRerizorControllerButtons(); });
            if (SaveData* save = Save())
                save->previousDestroyedCars = std::max(save->previousDestroyedCars, _carDestroyed);
            std::optional<int> open = RampageObjectivesLeft();
            if (!open) {
                // Without the objective tracker nothing was achieved that could be paid for.
                Rz::Log::Warning("ModesManager not found: Rampage objectives count as open");
                open = 1;
            }
            if (*open > 0) {
                Rz::Log::Info("Loose");
                gm.GameLoose(0);
            } else {
                Rz::Log::Info("Complete");
                // Paid before the win is reported, because GiveRewards shows levelCoinsPaid_ and
                // would otherwise leave these coins out.
                PayWin(100);
                gm.ObjectiveComplete();
            }
            break;
        }
        // Lasting until the clock runs out is the win in this mode; a loss comes from elsewhere,
        // such as an empty health bar.
        case GameMode::RerizorSurvival:
            _isGameEnd = true;
            Rz::Log::Info("Complete");
            // The best score is kept before the coins are paid, so the write that pays them
            // carries it too.
            if (SaveData* save = Save())
                save->previousHighScore = std::max(save->previousHighScore, save->playerHighScore);
            PayWin(100);
            gm.ObjectiveComplete();
            break;
        default:
            break;
    }
}

void Lumo_GameController::ResetTimerScale() {
    Rz::Log::Info("Reset Timer");
    if (Rz::GameObject* label = Interface.TimerText.Get())
        Rz::Tw::DOScale(label->GetTransform(), 1.f, 1.f);
}

void Lumo_GameController::IncreaseTime() {
    // The sum is formed in 64 bits and then limited, so a clock near INT_MAX stays there instead
    // of wrapping. From 20 seconds it goes to 50, and the label follows on the next tick.
    LevelTime = ClampToInt(int64_t{LevelTime} + 30);
}

// ---------------------------------------------------------------------------------------------
// Score, health, energy

void Lumo_GameController::AddScore() {
    // Scoring needs a time scale of exactly 1, so paused or slowed play earns nothing, and a
    // decided level takes no more points.
    if (Rz::Time::TimeScale() != 1.f || _isGameEnd) return;
    _score += 4;
    GameManager& gm = GM();
    // Steps of 4 reach 7000 exactly after 1750 calls. Once MinusScore has taken points they can
    // pass it, for instance from 6999 to 7003, so the label is given the target and not the total.
    if (gm.CurrentGameMode == GameMode::RerizorChaser && _score >= targetScore) {
        _isGameEnd = true;
        HudWidgets::SetText(scoreField.Get(), std::to_string(targetScore));
        gm.ObjectiveComplete();
        return;
    }
    // The bar is tested before it is raised below, so the win comes on the call after the one that
    // fills it. With a step of 0.001 an empty bar takes about a thousand calls.
    if (gm.CurrentGameMode == GameMode::LevelMode && HudWidgets::Fill(scoreFill.Get()) == 1.f) {
        Rz::Log::Info("Complete");
        PayWin(100);
        _isGameEnd = true;
        gm.ObjectiveComplete();
        return;
    }
    HudWidgets::SetFill(scoreFill.Get(), HudWidgets::Fill(scoreFill.Get()) + _toAdd);
    HudWidgets::SetText(scoreField.Get(), std::to_string(_score));
}

// The bar moves back by the same step that AddScore adds, while the score drops by 1 against the 4
// points of a gain.
void Lumo_GameController::MinusScore() {
    HudWidgets::SetFill(scoreFill.Get(), HudWidgets::Fill(scoreFill.Get()) - _toAdd);
    --_score;
    HudWidgets::SetText(scoreField.Get(), std::to_string(_score));
}

// Sets the score that ends a Chaser level and the matching bar step. The target stands both as a
// number and inside the label text, so the two have to be changed together.
void Lumo_GameController::InitializeTargetScore() {
    targetScore = 7000;
    _toAdd = 0.0001f;
    HudWidgets::SetText(targetScoreText.Get(), "TargetScore = 7000");
}

// Ten times the step of InitializeTargetScore, for LevelMode, where a full bar is itself what wins
// the level.
void Lumo_GameController::InitializedLevelScoring() {
    _toAdd = 0.001f;
}

void Lumo_GameController::AddHighScore() {
    // Called every frame while the car scores: kept out of the console unless asked for.
    Rz::Log::Debug("Add Highscore ");
    // The same guard as in AddScore. The count below goes into the save data in memory, once per
    // call; the file is written when the level ends, not here.
    if (Rz::Time::TimeScale() != 1.f || _isGameEnd) return;
    SaveData* save = Save();
    if (!save) return;
    ++save->playerHighScore;
    HudWidgets::SetText(highScoreText.Get(),
                        "HighScore : " + std::to_string(save->playerHighScore));
}

void Lumo_GameController::AddHealth() {
    HudWidgets::SetFill(healthBarFill.Get(), HudWidgets::Fill(healthBarFill.Get()) + 0.1f);
}

// The bar's fill is the health itself, with no separate number kept: each call takes a tenth and
// reads the bar back to see whether it is empty. The best score is updated before the loss is
// reported, so the save made at the ending carries it.
void Lumo_GameController::MinusHealth() {
    if (_isGameEnd) return;
    HudWidgets::SetFill(healthBarFill.Get(), HudWidgets::Fill(healthBarFill.Get()) - 0.1f);
    if (HudWidgets::Fill(healthBarFill.Get()) == 0.f) {
        _isGameEnd = true;
        if (SaveData* save = Save())
            save->previousHighScore = std::max(save->previousHighScore, save->playerHighScore);
        GM().GameLoose(1);
    }
}

// The full bar is tested before the next tenth is added, so the boost comes on the call after the
// one that filled it. While isTutorial is set it starts by itself; otherwise the button is shown
// for the player to press.
void Lumo_GameController::AddEnergy() {
    if (HudWidgets::Fill(energyFill.Get()) == 1.f) {
        SaveData* save = Save();
        if (save && save->isTutorial)
            BoostStart();
        else
            Show(boostButton, true);
    }
    HudWidgets::SetFill(energyFill.Get(), HudWidgets::Fill(energyFill.Get()) + 0.1f);
}

void Lumo_GameController::RemoveEnergy() {
    HudWidgets::SetFill(energyFill.Get(), 0.f);
}

// The running count is compared with the saved record when the Rampage clock runs out.
void Lumo_GameController::AddDestoyedCar() {
    ++_carDestroyed;
    HudWidgets::SetActive(Ancestor(carDestroyedText.Get(), 1), true);  // its plate
    HudWidgets::SetText(carDestroyedText.Get(),
                        "Destroyed Vehicles : " + std::to_string(_carDestroyed));
}

void Lumo_GameController::BoostStart() {
    // Started by its registered name, so the string has to match the entry in Methods.
    StartCoroutine("BoostHandler");
}

// Runs the energy drain beside the boost. Both last 25 seconds, each with its own constant, so the
// bar is empty at about the moment the boost stops; change the two numbers together.
Rz::Routine Lumo_GameController::BoostHandler() {
    StartCoroutine(ReduceEnergy(1.f, 0.f));
    Show(boostButton, false);
    WithModeGameplay([](Game::IModeGameplay& m) { m.StartRerizorBoost(); });
    co_await Rz::Wait::Seconds(25.f);
    WithModeGameplay([](Game::IModeGameplay& m) { m.StopRerizorBoost(); });
}

// Moves the bar in a straight line between the two amounts. From 1 to 0, after 10 of the 25
// seconds the fill is 1 + 0.4 * (0 - 1) = 0.6. Each frame overwrites the bar, so energy added
// meanwhile does not last.
Rz::Routine Lumo_GameController::ReduceEnergy(float startAmount, float endAmount) {
    const float duration = 25.f;
    float elapsed = 0.f;
    HudWidgets::SetFill(energyFill.Get(), startAmount);
    while (elapsed < duration) {
        HudWidgets::SetFill(energyFill.Get(), startAmount + Rz::Math::Clamp01(elapsed / duration) *
                                                                (endAmount - startAmount));
        elapsed += Rz::Time::DeltaTime();
        co_await Rz::Wait::NextFrame();
    }
    // The loop stops on the first frame past the duration, so the exact end value still has to be
    // written.
    HudWidgets::SetFill(energyFill.Get(), endAmount);
}

// ---------------------------------------------------------------------------------------------
// Outcome

void Lumo_GameController::CheckLevelStatus(int ReasonIndex) {
    ++checkLevelStatusCalls;
    lastReasonIndex = ReasonIndex;
    GameManager& gm = GM();
    LevelData* level = LevelAt(currentLevel);

    // CompletedObjectives serves as the index of the objective before it is raised: at 0, the
    // event of the first objective fires and the count becomes 1. The comparison stops the count
    // at the total.
    if (TotalObjectives != CompletedObjectives) {
        if (level && CompletedObjectives >= 0 &&
            CompletedObjectives < static_cast<int>(level->Objectives.size()))
            level->Objectives[static_cast<size_t>(CompletedObjectives)]
                .OnObjectiveComplete.Invoke();
        ++CompletedObjectives;
    }

    SoundType sound;
    if (gm.CurrentGameState == GameState::GameLoose) {
        // Whoever reported the loss (the clock, the health bar or a hazard), the level is
        // decided: no later score or health step may start a second ending. A revive reopens it.
        _isGameEnd = true;
        if (EnableReason) SetGameOverReason(ReasonIndex);
        sound = SoundType::LevelFailed;
    } else {
        auto nextObjective = [&] {
            if (level && !level->Objectives.empty())
                ActivateObjective();
            else
                Rz::Log::Warning("No Objectives have been defined in the inspector !");
        };
        if (gm.Objectives > 0) {
            RemainingObjectives = gm.Objectives;
            nextObjective();
            return;
        }
        if (gm.Objectives < 0) return;
        // When every objective has been introduced already, this call just hides the last marker.
        nextObjective();
        if (level && level->EnableRewards) GiveRewards();
        sound = SoundType::LevelComplete;
    }
    if (GameManager::IsSFXControllerAvailable()) {
        MusicCall(&Game::ISoundService::StopMusicLoop);
        PlaySound(sound);
    }
    StartCoroutine(LevelStatusVerified());
}

void Lumo_GameController::SetGameOverReason(int reasonIndex) {
    // An index outside the authored reasons, negative ones included, is logged and the panel stays
    // closed.
    if (!Reasons.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(Reasons.size())) {
        const GameOverReason& r = Reasons[static_cast<size_t>(reasonIndex)];
        HudWidgets::SetSprite(Interface.ReasonIcon.Get(), r.Icon);
        HudWidgets::SetText(Interface.ReasonText.Get(), r.Reason);
        Show(Interface.ReasonPanel, true);
    } else {
        Rz::Log::Error("Game over reason for index " + std::to_string(reasonIndex) +
                       " does not exist !");
    }
}

void Lumo_GameController::ShowFailure() {
    FailedSoundEffect();
    Show(Interface.LevelFailed, true);
    ShowInterstitial(PlacementNames::LevelFailed);
    FailedEvent();
}

// Offers a revive once per level, and only when a video is ready; otherwise the results board and
// the failure are shown at once. The flag is set when the offer is made, not when the video has
// been watched, so declining uses the offer up.
void Lumo_GameController::ChaserLoss() {
    GameManager& gm = GM();
    const bool videoReady = VideoReady();
    auto okAction = [this] {
        Show(Interface.leaderBoard, false);
        Show(Interface.LevelFailed, true);
    };
    if (gm.isPlayerRevived || !videoReady) {
        Show(Interface.leaderBoard, true);
        HudWidgets::SetOnlyClickAction(LeaderboardOKBtn.Get(), okAction);
        ShowFailure();
    } else {
        Show(Interface.RevivePanel, true);
        gm.isPlayerRevived = true;
        // The button is bound on this path too, because CancelRevive opens the same board later
        // and its OK then has to lead to the failure panel.
        HudWidgets::SetOnlyClickAction(LeaderboardOKBtn.Get(), okAction);
    }
}

// The same rule of one offer per level as in ChaserLoss, but a refused offer goes straight to the
// failure panel. Start clears the flag for the next level.
void Lumo_GameController::ReviveOffer() {
    GameManager& gm = GM();
    const bool videoReady = VideoReady();
    if (!gm.isPlayerRevived && videoReady) {
        Show(Interface.RevivePanel, true);
        gm.isPlayerRevived = true;
    } else {
        ShowFailure();
    }
}

namespace {
// The vehicle package, for the player's car.
void VehicleEndOfLevel(Rz::GameObject* player) {
    auto* vehicles = FindService<Game::IVehicleService>();
    if (!vehicles) return;
    if (player) vehicles->SetEngineAudio(*player, false);
    vehicles->EnableCameraListener();
}
void DeregisterVehicle() {
    if (auto* vehicles = FindService<Game::IVehicleService>()) vehicles->DeregisterPlayerVehicle();
}
void RegisterVehicle(Rz::GameObject* player, bool enableControl) {
    auto* vehicles = FindService<Game::IVehicleService>();
    if (vehicles && player) vehicles->RegisterPlayerVehicle(*player, enableControl);
}
}  // namespace

// Shows the ending that fits the mode and outcome, then writes the save and sets the pause time
// scale. It is a coroutine because some losses wait before their panel appears. Cancelling the
// repeating calls first stops the clock, so no tick can fall into the ending.
Rz::Routine Lumo_GameController::LevelStatusVerified() {
    CancelInvoke();
    for (Rz::AudioListener* l : Rz::FindObjectsOfType<Rz::AudioListener>())
        l->SetEnabled(false);

    GameManager& gm = GM();
    // Read once before any wait, so a change of state during a delay cannot switch the ending from
    // one branch to the other.
    const bool lost = gm.CurrentGameState == GameState::GameLoose;
    LevelData* level = LevelAt(currentLevel);
    switch (gm.CurrentGameMode) {
        case GameMode::RerizorChaser:
            VehicleEndOfLevel(MainPlayer.Get());
            DeregisterVehicle();
            Show(Interface.leaderBoard, false);
            if (lost) {
                if (GameLooseDelay > 0) co_await Rz::Wait::Seconds(GameLooseDelay);
                ChaserLoss();
            } else {
                VictorySound();
                Show(Interface.GameComplete, true);
                WithModeGameplay([](Game::IModeGameplay& m) { m.PlayConfettiParticles(); });
                CompleteEvent();
                ShowInterstitial(PlacementNames::LevelComplete);
            }
            break;
        case GameMode::RerizorRampage:
            // Rampage does not go through VehicleEndOfLevel, so the listener found under the
            // player is switched back on here.
            if (MainPlayer)
                if (auto* l = MainPlayer->GetComponentInChildren<Rz::AudioListener>(true))
                    l->SetEnabled(true);
            Show(senstivityPanel, false);
            Show(Interface.RewardsPanel, RerizorChaserLevel.EnableRewards && !lost);
            if (lost) {
                FailedSoundEffect();
                // The failure card's line says why: the clock, a hazard box, ...
                if (lastReasonIndex >= 0 && lastReasonIndex < static_cast<int>(Reasons.size()))
                    if (Rz::GameObject* failed = Interface.LevelFailed.Get())
                        if (Rz::Transform* body = failed->GetTransform().Find("Card/Body"))
                            HudWidgets::SetText(
                                &body->GetGameObject(),
                                Reasons[static_cast<size_t>(lastReasonIndex)].Reason);
                Show(Interface.LevelFailed, true);
                ShowInterstitial(PlacementNames::LevelFailed);
                FailedEvent();
            } else {
                VictorySound();
                WithModeGameplay([](Game::IModeGameplay& m) { m.PlayConfettiParticles(); });
                Show(Interface.GameComplete, true);
                ShowInterstitial(PlacementNames::LevelComplete);
                CompleteEvent();
            }
            break;
        case GameMode::LevelMode:
            VehicleEndOfLevel(MainPlayer.Get());
            DeregisterVehicle();
            // The car is registered again without control, so it cannot be driven behind the
            // result panel. A revive registers it with control.
            RegisterVehicle(MainPlayer.Get(), false);
            Show(Interface.RewardsPanel, level && level->EnableRewards && !lost);
            if (lost) {
                ReviveOffer();
            } else {
                VictorySound();
                CompleteEvent();
                UpdateLevel();
                WithModeGameplay([](Game::IModeGameplay& m) { m.PlayConfettiParticles(); });
                ShowInterstitial(PlacementNames::LevelComplete);
                // Winning the last playable level completes the game instead of offering a next
                // level. LoadNextLevel makes the same comparison.
                if (currentLevel == PlayableLevels)
                    Show(Interface.GameComplete, true);
                else
                    Show(Interface.LevelComplete, true);
            }
            break;
        case GameMode::RerizorSurvival:
            VehicleEndOfLevel(MainPlayer.Get());
            DeregisterVehicle();
            if (lost) {
                if (GameLooseDelay > 0) co_await Rz::Wait::Seconds(GameLooseDelay);
                Show(Interface.LevelFailed, true);
                ReviveOffer();
            } else {
                VictorySound();
                WithModeGameplay([](Game::IModeGameplay& m) { m.PlayConfettiParticles(); });
                ShowInterstitial(PlacementNames::LevelComplete);
                Show(Interface.GameComplete, true);
                CompleteEvent();
            }
            break;
        default:
            break;
    }
    UnlockNextMode();
    // The scene keeps running for half a second behind the result panel before the pause time
    // scale is set.
    co_await Rz::Wait::Seconds(0.5f);
    SetTimeScale(LumoSettings::GetPauseTimeScale());
}

void Lumo_GameController::UnlockNextMode() {
    SaveData* save = Save();
    if (!save) return;
    const int next = GM().currentMode + 1;
    // With 4 modes and the current one at 1, entry 2 is unlocked; at 3 there is nothing left to
    // unlock. The list in the save can be shorter than TotalModes says, so the index is checked
    // separately.
    if (GM().currentMode < save->TotalModes - 1) {
        if (next < 0 || next >= static_cast<int>(save->rerizorGameModes.size()))
            Rz::Log::Error("Mode at index " + std::to_string(next) +
                           " is missing from the save data !");
        else
            save->rerizorGameModes[static_cast<size_t>(next)].isModeUnlocked = true;
    }
    // Every ending writes the file, also when there is no mode left to unlock: the level's
    // records (best Survival score, most destroyed cars) were changed in memory only.
    Lumo_SaveSystem::SaveProgress();
}

void Lumo_GameController::UpdateLevel() {
    if (SaveData* save = Save()) {
        // Progress moves only when the furthest level is won: with a saved level of 5, winning 5
        // stores 6, while replaying 3 leaves it at 5.
        if (currentLevel == save->Level) save->Level = currentLevel + 1;
        Lumo_SaveSystem::SaveProgress();
    }
}

// ---------------------------------------------------------------------------------------------
// Revive and rewards

void Lumo_GameController::ReviveAD() {
    if (!VideoReady()) {
        Show(NoAdPopup, true);
        return;
    }
    // The flag keeps repeated presses from adding a second callback, which would grant the extra
    // time twice. Subscribing comes before the video is shown, so its completion is not missed.
    if (!reviveSubscribed_) {
        reviveToken_ = SubscribeRewarded([this] { ReviveHealthAndTimer(); });
        reviveSubscribed_ = true;
    }
    ShowRewarded("RevivePlayer");
}

// Undoes a loss and lets play go on. It unsubscribes first, so a video watched later for coins
// does not revive again. The car gets its control back, the bar and clock are topped up, and the
// flag is cleared so that score and health count again.
void Lumo_GameController::ReviveHealthAndTimer() {
    if (reviveSubscribed_) UnsubscribeRewarded(reviveToken_);
    reviveSubscribed_ = false;
    RegisterVehicle(MainPlayer.Get(), true);
    Show(Interface.RevivePanel, false);
    // Health is raised to half but not lowered: 0.2 becomes 0.5, and 0.8 stays.
    if (HudWidgets::Fill(healthBarFill.Get()) < 0.5f)
        HudWidgets::SetFill(healthBarFill.Get(), 0.5f);
    _isGameEnd = false;
    HudWidgets::SetTextColor(Interface.TimerText.Get(), Rz::Color{1, 1, 1, 1});
    // After a loss by the clock, 0 becomes 45 seconds; after one by health with 80 left, the clock
    // goes on from 125.
    LevelTime = ClampToInt(int64_t{LevelTime} + ReviveTimer);
    // The ending cancelled the repeating call, so it has to be scheduled anew. Its ticks count
    // once the state below is no longer GameLoose.
    StartClock();
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    GM().CurrentGameState = GameState::GameResumed;
}

void Lumo_GameController::CancelRevive() {
    Show(Interface.RevivePanel, false);
    // Chaser goes through its results board (its OK opens the failure panel); every other
    // mode shows the failure panel at once, so a declined revive never leaves the player
    // without a way on.
    if (GM().CurrentGameMode == GameMode::RerizorChaser)
        Show(Interface.leaderBoard, true);
    else
        Show(Interface.LevelFailed, true);
    FailedSoundEffect();
    ShowInterstitial(PlacementNames::LevelFailed);
    FailedEvent();
}

void Lumo_GameController::ShowRewardedVideo() {
    // An earlier subscription is dropped before a new one is made, so pressing the button again
    // leaves one callback and therefore one payment per video.
    if (rewardSubscribed_) UnsubscribeRewarded(rewardToken_);
    rewardSubscribed_ = false;
    if (!VideoReady()) return;
    rewardToken_ = SubscribeRewarded([this] { RewardedVideoCompleted(); });
    rewardSubscribed_ = true;
    ShowRewarded("FreeCoins");
}

void Lumo_GameController::RewardedVideoCompleted() {
    if (rewardSubscribed_) UnsubscribeRewarded(rewardToken_);
    rewardSubscribed_ = false;
    // The label shows what this level has paid in all: the win's coins (none in Chaser) and
    // the video's 100.
    const int paid = levelCoinsPaid_ + 100;
    if (!Interface.RewardsText.empty())
        HudWidgets::SetText(Interface.RewardsText[0].Get(), std::to_string(paid));
    // Both buttons go once the bonus is paid, so they offer it once. A level that paid 100 for the
    // win then shows 200.
    Show(Interface.rewardLevelButton, false);
    Show(Interface.rewardGCButton, false);
    SaveData::AddCoins(100);
    levelCoinsPaid_ = paid;
}

// Raises the saved coins and the level's own total together, so that the figure on the card
// matches what was paid.
void Lumo_GameController::PayWin(int coins) {
    SaveData::AddCoins(coins);
    levelCoinsPaid_ += coins;
}

void Lumo_GameController::GiveRewards() {
    // The card shows what the level has paid so far (none in Chaser), not an authored figure.
    if (!Interface.RewardsText.empty())
        HudWidgets::SetText(Interface.RewardsText[0].Get(), std::to_string(levelCoinsPaid_));
    Show(Interface.RewardsPanel, true);
}

// Turns the time left into a whole percentage and looks for the bracket that holds it, both ends
// included. For a level of 2 minutes with 45 seconds left, 37.5 is cut to 37, which a bracket from
// 25 to 50 accepts. If brackets overlap the last match wins; with no match, or a bad index, the
// earlier value of reward is returned.
int Lumo_GameController::CalculateRewardAmount(int index) {
    LevelData* level = LevelAt(currentLevel);
    if (!level || index < 0 || index >= static_cast<int>(level->LevelRewards.size())) {
        Rz::Log::Error("Reward at index " + std::to_string(index) + " does not exist !");
        return reward;
    }
    const int total = LevelSeconds(level->Minutes, level->Seconds);
    // A level authored with no time would divide by zero, so it counts as 0 percent.
    TimePerct =
        total == 0 ? 0.f : 100.f * static_cast<float>(LevelTime) / static_cast<float>(total);
    // Converting a float outside the int range is undefined behaviour, so the value is limited
    // first.
    const int percent = static_cast<int>(std::clamp(TimePerct, -1e9f, 1e9f));
    for (auto& c : level->LevelRewards[static_cast<size_t>(index)].RewardConditions)
        if (c.MinMaxTime.x <= static_cast<float>(percent) &&
            static_cast<float>(percent) <= c.MinMaxTime.y)
            reward = c.RewardAmount;
    return reward;
}

// Acts on coins alone and changes the save data in memory; the file is not written here.
void Lumo_GameController::SaveRewards(CurrencyTypes RewardType, int rewardAmount) {
    if (RewardType == CurrencyTypes::Coins)
        if (SaveData* save = Save()) save->Coins += rewardAmount;
}

// ---------------------------------------------------------------------------------------------
// Pause, settings, sensitivity

void Lumo_GameController::PauseGame() {
    GameManager& gm = GM();
    if (gm.CurrentGameMode == GameMode::RerizorRampage)
        WithModeGameplay([](Game::IModeGameplay& m) { m.HideRerizorControllerButtons(); });
    ButtonPressedSFX();
    if (auto* ads = FindService<Game::IAdsService>()) ads->ShowMRECBanner();
    ShowInterstitial(PlacementNames::PauseScreen);
    gm.CurrentGameState = GameState::GamePaused;
    Show(Interface.PauseScreen, true);
    MusicCall(&Game::ISoundService::PauseMusicLoop);
    SetTimeScale(LumoSettings::GetPauseTimeScale());
}

void Lumo_GameController::ResumeGame() {
    GameManager& gm = GM();
    if (auto* ads = FindService<Game::IAdsService>()) ads->HideMRECBanner();
    if (gm.CurrentGameMode == GameMode::RerizorRampage)
        WithModeGameplay([](Game::IModeGameplay& m) { m.ShowRerizorControllerButtons(); });
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    gm.CurrentGameState = GameState::GameResumed;
    MusicCall(&Game::ISoundService::ResumeMusicLoop);
    Show(Interface.PauseScreen, false);
}

// Holds the game with the same state, music and time scale as PauseGame, but shows no pause screen
// and no ads. CloseSettings is its counterpart.
void Lumo_GameController::OpenSettings() {
    ButtonPressedSFX();
    GM().CurrentGameState = GameState::GamePaused;
    MusicCall(&Game::ISoundService::PauseMusicLoop);
    SetTimeScale(LumoSettings::GetPauseTimeScale());
}

void Lumo_GameController::CloseSettings() {
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    GM().CurrentGameState = GameState::GameResumed;
    MusicCall(&Game::ISoundService::ResumeMusicLoop);
}

void Lumo_GameController::LoadRerizorSenstivity() {
    SaveData* save = Save();
    // A saved value of 0 or less counts as not set yet, and the slider then starts at 5.
    if (save && save->rerizorSenstivity > 0) {
        HudWidgets::SetSliderValue(senstivitySlider.Get(),
                                   static_cast<float>(save->rerizorSenstivity));
        Rz::Log::Info("senstivity value loaded " + std::to_string(save->rerizorSenstivity));
    } else {
        HudWidgets::SetSliderValue(senstivitySlider.Get(), 5.f);
    }
}

void Lumo_GameController::SaveSenstivity() {
    SaveData* save = Save();
    if (!save) return;
    // The value is kept as a whole number, cut toward zero, and the slider is then set from what
    // was stored: 6.8 is saved as 6 and the slider moves to 6.
    save->rerizorSenstivity = static_cast<int>(HudWidgets::SliderValue(senstivitySlider.Get()));
    Lumo_SaveSystem::SaveProgress();
    HudWidgets::SetSliderValue(senstivitySlider.Get(), static_cast<float>(save->rerizorSenstivity));
}

void Lumo_GameController::DiscardSenstivity() {
    if (SaveData* save = Save())
        HudWidgets::SetSliderValue(senstivitySlider.Get(),
                                   static_cast<float>(save->rerizorSenstivity));
}

// ---------------------------------------------------------------------------------------------
// Scene exits

bool Lumo_GameController::BeginExit() {
    if (StartLoadNextScene) return false;
    // Coroutines stop before the time scale is restored; otherwise a LevelStatusVerified still
    // waiting could set the pause scale again during the exit.
    StopAllCoroutines();
    SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    StartLoadNextScene = true;
    return true;
}

namespace {
void LoadByName(const std::string& name) {
    if (auto* transitions = FindService<Game::ISceneTransitions>()) {
        transitions->LoadScene(name);
    } else {
        Rz::Log::Warning("Scene transitions not available: loading " + name + " directly");
        Rz::SceneManager::LoadScene(name);
    }
}
}  // namespace

void Lumo_GameController::LeaveTo(Scenes scene) {
    if (EnableLoadingScreen) {
        // The destination has to be stored before the load begins, because the call below names
        // only the loading screen.
        GM().NextSceneToLoad = scene;
        LoadByName(VornikInteractive::Lumo::Generic::ToString(Scenes::LoadingScreen));
    } else {
        LoadByName(VornikInteractive::Lumo::Generic::ToString(scene));
    }
}

void Lumo_GameController::LoadCurrentLevel() {
    if (!BeginExit()) return;
    if (EnableLoadingScreen) {
        GM().NextSceneToLoad = CurrentScene;
        LoadByName(VornikInteractive::Lumo::Generic::ToString(Scenes::LoadingScreen));
    } else {
        // Without a loading screen the active scene is reloaded under its own name, whatever
        // CurrentScene says.
        LoadByName(Rz::SceneManager::GetActiveScene().name);
    }
}

void Lumo_GameController::LoadNextLevel() {
    if (!BeginExit()) return;
    GameManager& gm = GM();
    // With this value InitializeLevel takes the level number from the game manager and the player
    // from that level's own primary entry, rather than keeping an earlier choice of player.
    gm.SessionStartScene = Scenes::LoadingScreen;
    // With 20 playable levels, level 5 goes on to 6, while level 20 takes the way back below and
    // leaves the number unchanged.
    if (gm.CurrentGameMode == GameMode::LevelMode && currentLevel != PlayableLevels) {
        ++gm.CurrentLevel;
        LeaveTo(NextScene);
    } else {
        // The last level, and the modes without a next level (Survival's Next included),
        // lead back to where the level was chosen: an exit that began always goes somewhere.
        LeaveTo(PreviousScene);
    }
}

void Lumo_GameController::LoadPreviousLevel() {
    if (!BeginExit()) return;
    LeaveTo(PreviousScene);
}

// ---------------------------------------------------------------------------------------------
// Small operations

void Lumo_GameController::StoreOpen() {
    if (auto* store = FindService<Game::IStoreService>()) store->OpenStore(true);
}

// ToggleCars records what was last shown, so a change made to AiCars elsewhere is not noticed.
void Lumo_GameController::ToggleAiCars() {
    Show(AiCars, !ToggleCars);
    ToggleCars = !ToggleCars;
}

void Lumo_GameController::TurnOffAudioListener() {
    for (Rz::AudioListener* l : Rz::FindObjectsOfType<Rz::AudioListener>())
        l->SetEnabled(false);
    Rz::Log::Info("All AudioListeners have been disabled.");
}

// Swaps two children of one parent; objects with different parents or none are left alone, since
// their indices could not be exchanged.
void Lumo_GameController::SwapChildIndices(Rz::GameObject* obj1, Rz::GameObject* obj2) {
    if (!obj1 || !obj2 || obj1 == obj2) return;
    Rz::Transform& a = obj1->GetTransform();
    Rz::Transform& b = obj2->GetTransform();
    if (!a.Parent() || a.Parent() != b.Parent()) return;
    // Both indices are read before either is set, because the first move shifts the siblings
    // between. For A B C D, swapping A and D gives B C D A after the first move and D B C A after
    // the second.
    const int ia = a.GetSiblingIndex();
    const int ib = b.GetSiblingIndex();
    a.SetSiblingIndex(ib);
    b.SetSiblingIndex(ia);
}

// Lists the methods that can be reached by name. GameTimer and BoostHandler are started through
// these strings in this class, so an entry and the text that calls it have to be renamed together.
void Lumo_GameController::Methods(Rz::MethodTable<Lumo_GameController>& m) {
    using C = Lumo_GameController;
    m("GameTimer", &C::GameTimer);
    m("BoostHandler", &C::BoostHandler);
    m("HideLevelBrief", &C::HideLevelBrief);
    m("PauseGame", &C::PauseGame);
    m("ResumeGame", &C::ResumeGame);
    m("OpenSettings", &C::OpenSettings);
    m("CloseSettings", &C::CloseSettings);
    m("SaveSenstivity", &C::SaveSenstivity);
    m("DiscardSenstivity", &C::DiscardSenstivity);
    m("ReviveAD", &C::ReviveAD);
    m("CancelRevive", &C::CancelRevive);
    m("ShowRewardedVideo", &C::ShowRewardedVideo);
    m("BoostStart", &C::BoostStart);
    m("LoadCurrentLevel", &C::LoadCurrentLevel);
    m("LoadNextLevel", &C::LoadNextLevel);
    m("LoadPreviousLevel", &C::LoadPreviousLevel);
    m("StoreOpen", &C::StoreOpen);
    m("ToggleAiCars", &C::ToggleAiCars);
    m("ResetTimerScale", &C::ResetTimerScale);
    m("TurnOffAudioListener", &C::TurnOffAudioListener);
    m("ButtonPressedSFX", &C::ButtonPressedSFX);
    m("CalculateRewardAmount", &C::CalculateRewardAmount);
    m("GiveRewards", &C::GiveRewards);
    m("MinusScore", &C::MinusScore);
    m("IncreaseTime", &C::IncreaseTime);
    m("AddScore", &C::AddScore);
    m("AddHighScore", &C::AddHighScore);
    m("AddHealth", &C::AddHealth);
    m("MinusHealth", &C::MinusHealth);
    m("AddEnergy", &C::AddEnergy);
    m("AddDestoyedCar", &C::AddDestoyedCar);
    m("RemoveEnergy", &C::RemoveEnergy);
    m("InitializeTargetScore", &C::InitializeTargetScore);
    m("InitializedLevelScoring", &C::InitializedLevelScoring);
}
