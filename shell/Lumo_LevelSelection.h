#pragma once
// The level selection of Level mode: the buttons under one panel become numbered level buttons,
// the locked ones (beyond the save record's highest level, or beyond the playable levels) are
// greyed out, the selected one is framed, and the choice goes to the game manager.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class Lumo_LevelSelection : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_LevelSelection)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;

    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::PlayerSelection;
    bool EnableLoadingScreen = true;
    float HighlightOffset = 10.f;
    bool EnableDynamicLabels = true;
    bool EnableLevelInfo = false;
    std::vector<std::string> LevelInfo;
    Rz::Ref<Rz::GameObject> LevelsPanel;
    Rz::Ref<Rz::GameObject> HighlightState;
    Rz::Ref<Rz::GameObject> InfoPanel;
    Rz::Ref<Rz::GameObject> InfoText;
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::LevelSelection;
    std::vector<Rz::Ref<Rz::GameObject>> LevelButtons;

    template <class V>
    void Fields(V& v) {
        v("PreviousScene", PreviousScene);
        v("NextScene", NextScene);
        v("EnableLoadingScreen", EnableLoadingScreen);
        v("HighlightOffset", HighlightOffset);
        v("EnableDynamicLabels", EnableDynamicLabels);
        v("EnableLevelInfo", EnableLevelInfo);
        v("LevelInfo", LevelInfo);
        v("LevelsPanel", LevelsPanel);
        v("HighlightState", HighlightState);
        v("InfoPanel", InfoPanel);
        v("InfoText", InfoText);
    }
    static void Methods(Rz::MethodTable<Lumo_LevelSelection>& m);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void NextButton();
    void BackButton();
    void ButtonPressed();
    void InitializeAds();
    void SelectLevel(int Level);
    void SwitchLevelState(int Level);
    // Whether the button at position i (level i + 1) is locked.
    bool IsLocked(int i) const;

  private:
    void InitializeController();
    void InitializeLevels();
    int initToken_ = 0;
    bool subscribed_ = false;
};
