#pragma once
// The main menu: the coin balance, the mode buttons with their lock overlays, the environment
// choice, and the doors to the store, settings, exit dialog, rating dialog, consent dialog,
// the maker's other games, the share sheet and (in testing builds) the progress reset. A mode is
// launched by recording it in the game manager and opening its scene through the loading
// screen; a player who has not finished that vehicle's tutorial is sent to the tutorial.

#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace VornikInteractive::Lumo::Controllers {
// The menu's button and panel references.
struct MainMenu_UI {
    Rz::Ref<Rz::GameObject> SurvivalButton, ExitScreen, RateUs, MoreGames, Reset, GameStore,
        Facebook, Youtube, Instagram, EnvironmentPanel, ModeSelectionPanel;

    template <class V>
    void Fields(V& v) {
        v("SurvivalButton", SurvivalButton);
        v("ExitScreen", ExitScreen);
        v("RateUs", RateUs);
        v("MoreGames", MoreGames);
        v("Reset", Reset);
        v("GameStore", GameStore);
        v("Facebook", Facebook);
        v("Youtube", Youtube);
        v("Instagram", Instagram);
        v("EnvironmentPanel", EnvironmentPanel);
        v("ModeSelectionPanel", ModeSelectionPanel);
    }
};
}  // namespace VornikInteractive::Lumo::Controllers

class Lumo_MainMenu : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_MainMenu)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;
    using GameMode = VornikInteractive::Lumo::Generic::GameMode;

    Scenes NextScene = Scenes::MainMenu;
    bool EnableLoadingScreen = false;
    Scenes SurvivalModeScene = Scenes::Prototype;
    Scenes RerizorRampage = Scenes::RerizorSelection;
    Scenes TutorialScene = Scenes::Tutorial;
    Scenes CurrentScene = Scenes::MainMenu;
    Rz::Ref<Rz::GameObject> SettingsScreen;
    Rz::Ref<Rz::GameObject> ExitScreen;
    Rz::Ref<Rz::GameObject> coins;
    VornikInteractive::Lumo::Controllers::MainMenu_UI MainMenuUI;
    std::vector<Rz::Ref<Rz::GameObject>> lockedPanels;
    Rz::Ref<Rz::GameObject> TerrianNextButton;
    // Border of an environment button's frame: highlighted and plain (we draw no sprites).
    Rz::Color highlightImg = Rz::Color::FromHex("#F2C43B");
    Rz::Color DisableImg = Rz::Color(0, 0, 0, 0);
    bool StartLoadNextScene = false;
    Rz::Ref<Rz::GameObject> currentHighlighter;
    bool ToggleModeSelection = true;

    template <class V>
    void Fields(V& v) {
        v("NextScene", NextScene);
        v("EnableLoadingScreen", EnableLoadingScreen);
        v("SurvivalModeScene", SurvivalModeScene);
        v("RerizorRampage", RerizorRampage);
        v("TutorialScene", TutorialScene);
        v("CurrentScene", CurrentScene);
        v("SettingsScreen", SettingsScreen);
        v("ExitScreen", ExitScreen);
        v("coins", coins);
        v("MainMenuUI", MainMenuUI);
        v("lockedPanels", lockedPanels);
        v("TerrianNextButton", TerrianNextButton);
        v("highlightImg", highlightImg);
        v("DisableImg", DisableImg);
    }
    static void Methods(Rz::MethodTable<Lumo_MainMenu>& m);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Mode buttons.
    void PlayLevelsMode();
    void PlayRerizorChaser();
    void PlayRerizorSurvival();
    void PlayRerizorRampage();
    void LoadCarTutorialScene();
    void LoadRerizorTutorial();
    // Environment panel.
    void TerrianSelection(Rz::GameObject* EnvButon);
    void SetEnvIndex(int Index);
    void LoadGameplay();
    // Panels and doors.
    void ToggleModeScreen();
    void TurnOnModesPanel();
    void TurnOffModePanel();
    void TurnOnSpotlight();
    void TurnOffSpotlight();
    void PlayerSellection();
    void ShowStoreUI();
    void AdForMod();
    void OpenSettingsScreen();
    void CloseSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void ShareGame();
    // Progress tools.
    void ResetGame();
    void ResetCarTutorial();
    void ResetSceneVal();
    void InitializeAds();
    void DebugModeValues();
    void ButtonPressed();

    // Lock overlays from the save record's mode list.
    void RefreshLockedPanels();
    // The scene a launch of the current mode opens (without the loading screen).
    Scenes SceneForCurrentMode() const;

  private:
    void InitializeController();
    // Records the mode chosen by a mode button (m its number); the last press wins.
    void ChooseMode(GameMode mode, bool printHighest);
    void LoadNextScene();
    void Open(Scenes scene);
    int initToken_ = 0;
    bool subscribed_ = false;
    int chosenMode_ = 0;
};

// On a panel of the menus: once shown, interstitial ads are allowed from then on.
class FirstModePlayedHandler : public Rz::Behaviour {
    RZ_COMPONENT(FirstModePlayedHandler)
    void OnEnable() override;
};
