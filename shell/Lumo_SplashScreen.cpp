/*
 * Starts the game and decides which scene the player sees first. Start subscribes to the game
 * manager's initialisation event and then triggers the initialisation; the event leads to
 * InitializeController, which applies the saved volumes and calls HandOver. HandOver writes the
 * destination into the game manager's NextSceneToLoad and always opens the loading screen, not the
 * destination itself.
 */
#include "shell/Lumo_SplashScreen.h"

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IRemoteData.h"
#include "interfaces/IStartOverride.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Device.h"
#include "project/EventsManager.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ShellSaveLists.h"

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::SoundType;
using VornikInteractive::Lumo::Generic::ToString;

void Lumo_SplashScreen::Methods(Rz::MethodTable<Lumo_SplashScreen>& m) {
    m("OverrideSceneLoad", &Lumo_SplashScreen::OverrideSceneLoad);
}

void Lumo_SplashScreen::Start() {
    const int den = Rz::Device::RefreshRateDenominator();
    // A zero denominator would make the division fail, so the target frame rate is then left as it
    // is. A rate of 120/1 gives 120.
    if (den > 0) Rz::Time::SetTargetFrameRate(Rz::Device::RefreshRateNumerator() / den);
    GameManager& gm = GameManager::Instance();
    // Subscribing and setting subscribed_ come before InitializeGame because the event may be
    // raised inside that call. Added later, the handler would miss it; set later, the flag would
    // be true again after InitializeController had cleared it.
    initToken_ = gm.OnGameInitialized.Add([this] { InitializeController(); });
    subscribed_ = true;
    gm.InitializeGame();
    if (auto* sfx = Lumo_SFXController::Instance()) sfx->PlaySingleSFX(SoundType::GameSplash);
}

void Lumo_SplashScreen::OnDestroy() {
    // The handler captures this, so one that is still registered must be removed before the object
    // goes.
    if (subscribed_) GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
}

void Lumo_SplashScreen::InitializeController() {
    if (auto* sfx = Lumo_SFXController::Instance()) sfx->LoadDefaultVolumes();
    HandOver();
    GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
    // The lists are topped up before the save below, so that the additions are part of what is
    // written.
    if (SaveData* save = SaveData::Instance.get()) ShellSaveLists::TopUp(*save);
    Lumo_SaveSystem::SaveProgress(GetGameObject().Name());
}

int Lumo_SplashScreen::TutorialSequence() {
    // Without a remote configuration (switched off, or not made yet) the record's default
    // holds: a missing holder is not a reason to fail the start.
    if (auto* holder = Game::GameServices::Current()) {
        if (holder->Has<Game::IRemoteData>())
            return holder->Find<Game::IRemoteData>()->TutorialSequence();
    }
    return Game::IRemoteData::kDefaultTutorialSequence;
}

// Without a save record the tutorial counts as not played. Sequence 1 checks isTutorial, 0 checks
// carTutorial, and other values report false.
bool Lumo_SplashScreen::IsTutorialPlayed(int tutorialSequence) {
    const SaveData* save = SaveData::Instance.get();
    if (!save) return false;
    if (tutorialSequence == 1) return save->isTutorial;
    if (tutorialSequence == 0) return save->carTutorial;
    return false;
}

void Lumo_SplashScreen::HandOver() {
    Lumo_SaveSystem::SaveProgress();
    GameManager& gm = GameManager::Instance();
    std::string override;
    if (auto* holder = Game::GameServices::Current())
        if (holder->Has<Game::IStartOverride>())
            override = holder->Find<Game::IStartOverride>()->SceneToOpen();
    // A start override wins over the tutorial check and changes only the destination, leaving the
    // game mode and session start scene untouched.
    if (!override.empty()) {
        Scenes target = Scenes::MainMenu;
        if (!VornikInteractive::Lumo::Generic::TryParse(override, target)) {
            Rz::Log::Error("Splash: no scene named '" + override + "'; opening the main menu");
            // Set again because a failed parse may have changed target.
            target = Scenes::MainMenu;
        }
        gm.NextSceneToLoad = target;
    } else {
        const int sequence = TutorialSequence();
        // For example, sequence 0 with carTutorial false opens the tutorial in CarTutorial mode;
        // once that flag is true, the main menu follows.
        if (!IsTutorialPlayed(sequence)) {
            NextScene = Scenes::Tutorial;
            gm.CurrentGameMode = GameMode::Tutorial;
            gm.CurrentTutMode =
                sequence != 0 ? TutorialModes::RerizorTutorial : TutorialModes::CarTutorial;
            gm.SessionStartScene = Scenes::SplashScreen;
            gm.NextSceneToLoad = Scenes::Tutorial;
        } else {
            gm.SessionStartScene = Scenes::SplashScreen;
            gm.NextSceneToLoad = Scenes::MainMenu;
        }
    }
    // Requested last, when NextSceneToLoad is settled. Without a fade system the loading screen is
    // opened directly.
    if (auto* fade = FadeSystem::Instance())
        fade->LoadScene(ToString(Scenes::LoadingScreen));
    else
        Rz::SceneManager::LoadScene(ToString(Scenes::LoadingScreen));
}

void Lumo_SplashScreen::OverrideSceneLoad() {
    StopAllCoroutines();
}

Rz::Routine Lumo_SplashScreen::StartGame(float time) {
    // Waits in real time, so a time scale of zero does not hold it up.
    co_await Rz::Wait::SecondsRealtime(time);
    EventsManager::GenericDesignEvent("splashscreen");
}

Rz::Routine Lumo_SplashScreen::LoadNextScene() {
    // Polls every 0.1 s until remote data is available, since TutorialSequence would otherwise
    // answer with the default.
    while (!Game::GameServices::Current() ||
           !Game::GameServices::Current()->Has<Game::IRemoteData>())
        co_await Rz::Wait::SecondsRealtime(0.1f);
    Lumo_SaveSystem::SaveProgress();
    if (IsTutorialPlayed(TutorialSequence())) {
        if (auto* fade = FadeSystem::Instance()) fade->LoadScene(ToString(NextScene));
    }
}

Rz::Routine Lumo_SplashScreen::LoadScene() {
    co_await Rz::Wait::SecondsRealtime(2.f);
    _asyncOperation = Rz::SceneManager::LoadSceneAsync(ToString(Scenes::Prototype));
    // Activation is held back so the scene cannot appear as soon as it has loaded; it is allowed
    // one frame later.
    _asyncOperation->SetAllowSceneActivation(false);
    Rz::Log::Info("external");
    co_await Rz::Wait::NextFrame();
    _asyncOperation->SetAllowSceneActivation(true);
}
