/*
 * Runs the main menu: it prepares the save record, shows panels, and turns button presses into a
 * mode choice and a scene change. Choosing a mode and launching it are separate steps: ChooseMode
 * writes the choice to the game manager, and LoadGameplay later reads it back through
 * SceneForCurrentMode. Tutorials do both at once. StartLoadNextScene guards all launch paths until
 * ResetSceneVal clears it, and chosenMode_ suppresses repeat reports of the same mode.
 */
#include "shell/Lumo_MainMenu.h"

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IPrivacyConsent.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/NativeServices.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"
#include "project/AdsManager.h"
#include "project/EventsManager.h"
#include "project/LumoSettings.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_RateDialog.h"
#include "shell/Lumo_SFXController.h"
#include "shell/Lumo_StoreManager.h"
#include "shell/ScreenHelpers.h"
#include "shell/ShellSaveLists.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::PlacementNames;
using VornikInteractive::Lumo::Generic::SoundType;
using VornikInteractive::Lumo::Generic::ToString;

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void Lumo_MainMenu::Methods(Rz::MethodTable<Lumo_MainMenu>& m) {
    using C = Lumo_MainMenu;
    // Binds each name to its method; a method left out cannot be found through this table. The
    // spellings are lookup keys, so a rename must be matched wherever the name is used.
    m("PlayLevelsMode", &C::PlayLevelsMode);
    m("PlayRerizorChaser", &C::PlayRerizorChaser);
    m("PlayRerizorSurvival", &C::PlayRerizorSurvival);
    m("PlayRerizorRampage", &C::PlayRerizorRampage);
    m("LoadCarTutorialScene", &C::LoadCarTutorialScene);
    m("LoadRerizorTutorial", &C::LoadRerizorTutorial);
    m("TerrianSelection", &C::TerrianSelection);
    m("SetEnvIndex", &C::SetEnvIndex);
    m("LoadGameplay", &C::LoadGameplay);
    m("ToggleModeScreen", &C::ToggleModeScreen);
    m("TurnOnModesPanel", &C::TurnOnModesPanel);
    m("TurnOffModePanel", &C::TurnOffModePanel);
    m("TurnOnSpotlight", &C::TurnOnSpotlight);
    m("TurnOffSpotlight", &C::TurnOffSpotlight);
    m("PlayerSellection", &C::PlayerSellection);
    m("ShowStoreUI", &C::ShowStoreUI);
    m("AdForMod", &C::AdForMod);
    m("OpenSettingsScreen", &C::OpenSettingsScreen);
    m("CloseSettingsScreen", &C::CloseSettingsScreen);
    m("OpenExitScreen", &C::OpenExitScreen);
    m("CloseExitScreen", &C::CloseExitScreen);
    m("ExitGame", &C::ExitGame);
    m("PrivacyDialogue", &C::PrivacyDialogue);
    m("OpenMoreGames", &C::OpenMoreGames);
    m("RateGame", &C::RateGame);
    m("ShareGame", &C::ShareGame);
    m("ResetGame", &C::ResetGame);
    m("ResetCarTutorial", &C::ResetCarTutorial);
    m("ResetSceneVal", &C::ResetSceneVal);
    m("InitializeAds", &C::InitializeAds);
    m("DebugModeValues", &C::DebugModeValues);
    m("ButtonPressed", &C::ButtonPressed);
}

void Lumo_MainMenu::RefreshLockedPanels() {
    const SaveData* save = SaveData::Instance.get();
    if (!save) return;
    // Bounded by both the mode count and the panel list, and a mode with no entry counts as
    // locked. With 4 modes, 3 panels and 2 entries, panels 0 and 1 follow their flags, panel 2
    // shows as locked and mode 3 has no panel.
    for (int i = 0; i < save->TotalModes && i < static_cast<int>(lockedPanels.size()); ++i) {
        const bool locked = i >= static_cast<int>(save->rerizorGameModes.size()) ||
                            !save->rerizorGameModes[static_cast<size_t>(i)].isModeUnlocked;
        HudWidgets::SetActive(lockedPanels[static_cast<size_t>(i)].Get(), locked);
    }
}

void Lumo_MainMenu::Awake() {
    // The splash ran first and loaded the record; a menu opened on its own loads it here.
    GameManager& gm = GameManager::Instance();
    if (!SaveData::Instance) gm.InitializeGame();
    // An empty mode list is filled before RefreshLockedPanels reads it; otherwise every panel
    // would show as locked.
    if (SaveData* save = SaveData::Instance.get())
        if (save->rerizorGameModes.empty()) ShellSaveLists::TopUp(*save);
    RefreshLockedPanels();
    if (auto* sfx = Lumo_SFXController::Instance()) sfx->PlayMusicLoop(SoundType::MenusMusic);
    // A level left while paused may have stopped the clock; the menu needs it running.
    Rz::Time::SetTimeScale(1.f);
    initToken_ = gm.OnGameInitialized.Add([this] { InitializeController(); });
    subscribed_ = true;
    // Called after the subscription even if the record was loaded above, because that earlier call
    // had no handler from this menu.
    gm.InitializeGame();
    InitializeAds();
    // The event name is the scene's name in lower case.
    EventsManager::GenericDesignEvent(Lower(ToString(CurrentScene)));
}

void Lumo_MainMenu::InitializeController() {
    // The setup below is wanted once per visit, so the handler removes itself before doing it.
    GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
    HudWidgets::SetActive(SettingsScreen.Get(), false);
    // On this platform the store, rating and more-games entries are hidden.
    if (LumoSettings::GetPlatform() == VornikGames::Shared::Platforms::UDP) {
        HudWidgets::SetActive(MainMenuUI.GameStore.Get(), false);
        HudWidgets::SetActive(MainMenuUI.RateUs.Get(), false);
        HudWidgets::SetActive(MainMenuUI.MoreGames.Get(), false);
    }
    // The progress reset button stays visible in the other project stages.
    if (LumoSettings::GetProjectStage() == VornikGames::Lumo::Settings::Stage::PRODUCTION)
        HudWidgets::SetActive(MainMenuUI.Reset.Get(), false);
}

void Lumo_MainMenu::Start() {
    ScreenHelpers::PlayMenuMusic();
    // Stays hidden until TerrianSelection has been called, so the player picks an environment
    // first.
    HudWidgets::SetActive(TerrianNextButton.Get(), false);
}

void Lumo_MainMenu::Update() {
    // Written every frame, so the label follows any change to the record without a notification.
    if (SaveData* save = SaveData::Instance.get())
        HudWidgets::SetText(coins.Get(), std::to_string(save->Coins));
}

void Lumo_MainMenu::OnDestroy() {
    // The handler captures this; it is removed here if the event did not arrive during the visit.
    if (subscribed_) GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
    AdsManager::HideSpotlightVideo();
}

// ---- launching -------------------------------------------------------------------------------

void Lumo_MainMenu::ChooseMode(GameMode mode, bool printHighest) {
    // The panel changes and currentMode come before the two guards, so they happen on each call;
    // the event, sound and mode choice happen only when the guards let the call through.
    HudWidgets::SetActive(MainMenuUI.EnvironmentPanel.Get(), true);
    ToggleModeScreen();
    GameManager& gm = GameManager::Instance();
    // currentMode is the highest mode index from the record, 0 without one. It is separate from
    // CurrentGameMode below, which decides the scene to launch.
    gm.currentMode = SaveData::Instance ? SaveData::Instance->GetHighestModeIndex() : 0;
    if (printHighest) Rz::Log::Info("Highest mode index " + std::to_string(gm.currentMode));
    if (StartLoadNextScene) return;
    // The last mode pressed is the one launched; pressing the same one again changes nothing.
    const int m = static_cast<int>(mode);
    if (chosenMode_ == m) return;
    chosenMode_ = m;
    EventsManager::GenericDesignEvent("mode_" + std::to_string(m) + "_btn");
    ButtonPressed();
    // This records the choice and where the session started; no scene is opened until LoadGameplay
    // is called.
    gm.SessionStartScene = CurrentScene;
    gm.CurrentGameMode = mode;
    // Clears a tutorial selected earlier, so a normal mode does not start with it.
    gm.CurrentTutMode = TutorialModes::None;
}

void Lumo_MainMenu::PlayRerizorChaser() {
    // Until the record's carTutorial flag is set, this button leads to the car tutorial instead.
    // Without a record the tutorial is skipped and the mode is chosen directly.
    if (SaveData::Instance && !SaveData::Instance->carTutorial) {
        LoadCarTutorialScene();
        return;
    }
    ChooseMode(GameMode::RerizorChaser, true);
}

void Lumo_MainMenu::PlayRerizorRampage() {
    // The same gate as for the chaser mode, with its own flag, isTutorial.
    if (SaveData::Instance && !SaveData::Instance->isTutorial) {
        LoadRerizorTutorial();
        return;
    }
    ChooseMode(GameMode::RerizorRampage, false);
}

void Lumo_MainMenu::PlayLevelsMode() {
    ChooseMode(GameMode::LevelMode, true);
}

void Lumo_MainMenu::PlayRerizorSurvival() {
    ChooseMode(GameMode::RerizorSurvival, false);
}

void Lumo_MainMenu::LoadCarTutorialScene() {
    ButtonPressed();
    GameManager& gm = GameManager::Instance();
    gm.CurrentTutMode = TutorialModes::CarTutorial;
    if (StartLoadNextScene) return;
    // CurrentGameMode makes SceneForCurrentMode return the tutorial scene, while CurrentTutMode
    // tells the two tutorials apart.
    gm.CurrentGameMode = GameMode::Tutorial;
    gm.SessionStartScene = CurrentScene;
    // StartLoadNextScene is left for LoadNextScene to set; setting it here would make that call
    // return at once.
    LoadNextScene();
}

void Lumo_MainMenu::LoadRerizorTutorial() {
    ButtonPressed();
    GameManager& gm = GameManager::Instance();
    gm.CurrentTutMode = TutorialModes::RerizorTutorial;
    if (StartLoadNextScene) return;
    gm.CurrentGameMode = GameMode::Tutorial;
    gm.SessionStartScene = CurrentScene;
    LoadNextScene();
}

void Lumo_MainMenu::TerrianSelection(Rz::GameObject* EnvButon) {
    // The old highlight is cleared before the new one is drawn, so picking the same environment
    // again ends with its border on.
    if (auto* previous = currentHighlighter.Get())
        if (auto* img = previous->GetComponent<Rz::Image>()) {
            img->borderColor = DisableImg;
            img->borderWidth = 0.f;
        }
    // The border goes on the button's parent, not on the button. With no button or no parent
    // nothing is highlighted, yet the next button still appears.
    Rz::GameObject* frame = nullptr;
    if (EnvButon && EnvButon->GetTransform().Parent())
        frame = &EnvButon->GetTransform().Parent()->GetGameObject();
    if (frame)
        if (auto* img = frame->GetComponent<Rz::Image>()) {
            img->borderColor = highlightImg;
            img->borderWidth = 8.f;
        }
    currentHighlighter = Rz::Ref<Rz::GameObject>(frame);
    if (!HudWidgets::IsActive(TerrianNextButton.Get()))
        HudWidgets::SetActive(TerrianNextButton.Get(), true);
}

void Lumo_MainMenu::SetEnvIndex(int Index) {
    ButtonPressed();
    // Stores the environment choice without opening anything; LoadGameplay launches afterwards.
    GameManager::Instance().EnvironmentIndex = Index;
}

void Lumo_MainMenu::LoadGameplay() {
    LoadNextScene();
}

Lumo_MainMenu::Scenes Lumo_MainMenu::SceneForCurrentMode() const {
    // Chaser and survival share one scene. Level mode has no case of its own and falls to the
    // default, NextScene.
    switch (GameManager::Instance().CurrentGameMode) {
        case GameMode::RerizorChaser:
        case GameMode::RerizorSurvival:
            return SurvivalModeScene;
        case GameMode::RerizorRampage:
            return RerizorRampage;
        case GameMode::Tutorial:
            return TutorialScene;
        default:
            return NextScene;
    }
}

void Lumo_MainMenu::Open(Scenes scene) {
    if (EnableLoadingScreen) {
        // Set before the fade, because the loading screen reads its target from here.
        GameManager::Instance().NextSceneToLoad = scene;
        ScreenHelpers::LoadThroughFade(ToString(Scenes::LoadingScreen));
    } else {
        ScreenHelpers::LoadThroughFade(ToString(scene));
    }
}

void Lumo_MainMenu::LoadNextScene() {
    // One scene change per visit: a second confirmation while the fade runs does nothing.
    if (StartLoadNextScene) return;
    StartLoadNextScene = true;
    Open(SceneForCurrentMode());
}

void Lumo_MainMenu::PlayerSellection() {
    if (StartLoadNextScene) return;
    // This path skips LoadNextScene, so it has to close the guard itself. Its target is fixed and
    // does not depend on the chosen mode.
    StartLoadNextScene = true;
    GameManager::Instance().SessionStartScene = CurrentScene;
    ButtonPressed();
    Open(Scenes::PlayerSelection);
}

// ---- panels, ads and doors -------------------------------------------------------------------

void Lumo_MainMenu::ToggleModeScreen() {
    // Panel and flag change together: with the flag false the panel is shown and the flag becomes
    // true, and the next call hides it. Switching the panel elsewhere would put the two out of
    // step.
    HudWidgets::SetActive(MainMenuUI.ModeSelectionPanel.Get(), !ToggleModeSelection);
    ToggleModeSelection = !ToggleModeSelection;
}

// Handles the sound, the event and the ads around the modes panel; its visibility is switched by
// ToggleModeScreen.
void Lumo_MainMenu::TurnOnModesPanel() {
    ButtonPressed();
    EventsManager::PlayButtonEvent();
    AdsManager::HideSpotlightVideo();
    AdsManager::HideMRECBanner();
}

void Lumo_MainMenu::TurnOffModePanel() {
    ButtonPressed();
    // The counterpart of TurnOnModesPanel: the spotlight video hidden there comes back.
    AdsManager::ShowSpotlightVideo();
    AdsManager::HideMRECBanner();
}

void Lumo_MainMenu::TurnOnSpotlight() {
    ButtonPressed();
    AdsManager::ShowSpotlightVideo();
}

void Lumo_MainMenu::TurnOffSpotlight() {
    ButtonPressed();
    AdsManager::HideSpotlightVideo();
}

void Lumo_MainMenu::ShowStoreUI() {
    if (auto* store = Lumo_StoreManager::Instance())
        store->OpenStore(false);
    else
        Rz::Log::Warning("StoreManager Instace not found !");
}

void Lumo_MainMenu::AdForMod() {
    // Requests the PauseScreen placement, unlike InitializeAds, which uses MainMenu.
    AdsManager::ShowAds(PlacementNames::PauseScreen);
}

void Lumo_MainMenu::InitializeAds() {
    AdsManager::ShowAds(PlacementNames::MainMenu);
    AdsManager::ShowBanner();
}

void Lumo_MainMenu::OpenSettingsScreen() {
    ButtonPressed();
    HudWidgets::SetActive(SettingsScreen.Get(), true);
}

void Lumo_MainMenu::CloseSettingsScreen() {
    ButtonPressed();
    HudWidgets::SetActive(SettingsScreen.Get(), false);
}

void Lumo_MainMenu::OpenExitScreen() {
    ButtonPressed();
    HudWidgets::SetActive(ExitScreen.Get(), true);
}

void Lumo_MainMenu::CloseExitScreen() {
    ButtonPressed();
    HudWidgets::SetActive(ExitScreen.Get(), false);
}

void Lumo_MainMenu::ExitGame() {
    Rz::Device::Quit();
}

void Lumo_MainMenu::PrivacyDialogue() {
    // The consent service is optional; without one the button does nothing.
    if (auto* consent = Game::FindService<Game::IPrivacyConsent>()) consent->ShowConsentDialogue();
}

void Lumo_MainMenu::OpenMoreGames() {
    ButtonPressed();
    // The address is optional per platform, so it is tested before it is dereferenced.
    if (auto url = LumoSettings::GetMoreGamesURL())
        Rz::Native::OpenStorePage(*url);
    else
        Rz::Log::Warning("No more-games address for this platform");
}

void Lumo_MainMenu::RateGame() {
    RateSystem::ShowRatePopup();
}

void Lumo_MainMenu::ShareGame() {
    const std::string text = Rz::Device::ProductName() + "\n Get this game now , It is awesome !";
    // The callback captures nothing from the menu, so it can run after the menu is gone. Results
    // other than Shared pass without a message.
    Rz::Native::Share(text, LumoSettings::GetRateUsURL(), [](Rz::Native::ShareResult result) {
        if (result == Rz::Native::ShareResult::Shared)
            Rz::Native::ShowAlert("Share Successfull", "Thank you for sharing our game.", {},
                                  {"Ok", {}});
    });
}

void Lumo_MainMenu::ResetGame() {
    Lumo_SaveSystem::ResetProgress();
    // The menu and the level-end unlock index the lists at once: fill them now, not at the
    // next launch.
    if (SaveData* save = SaveData::Instance.get()) {
        ShellSaveLists::TopUp(*save);
        Lumo_SaveSystem::SaveProgress();
    }
    // The locks may have changed with the reset, so the panels are redrawn from the new lists.
    RefreshLockedPanels();
}

void Lumo_MainMenu::ResetCarTutorial() {
    // With the flag cleared, the next press of the chaser button opens the car tutorial again.
    if (SaveData* save = SaveData::Instance.get()) save->carTutorial = false;
    Lumo_SaveSystem::SaveProgress();
}

void Lumo_MainMenu::ResetSceneVal() {
    // Reopens the launch paths and forgets the last mode, so choosing the same mode again is
    // reported and stored anew.
    StartLoadNextScene = false;
    chosenMode_ = 0;
}

void Lumo_MainMenu::DebugModeValues() {
    const SaveData* save = SaveData::Instance.get();
    if (!save) return;
    for (size_t i = 0; i < save->rerizorGameModes.size(); ++i) {
        const bool unlocked = save->rerizorGameModes[i].isModeUnlocked;
        // Logs one line per mode with colour tags, green for unlocked and red for locked, followed
        // by the index and the flag as True or False.
        Rz::Log::Info(std::string(unlocked ? "<color=green> Index " : "<color=red> Index ") +
                      std::to_string(i) +
                      (unlocked ? " Mode Value unlocked " : " Mode Value locked ") +
                      (unlocked ? "True" : "False") + " </color>");
    }
}

void Lumo_MainMenu::ButtonPressed() {
    ScreenHelpers::PlaySound(SoundType::ButtonPressed);
}

void FirstModePlayedHandler::OnEnable() {
    // Enabling the object this sits on marks the first mode as played. The flag changes in memory
    // here and reaches the file with a later save.
    if (SaveData* save = SaveData::Instance.get()) save->FirstModePlayed = true;
}
