/*
 * Turns the buttons found under one panel into a level picker and opens the next or previous
 * scene. Awake subscribes to the game manager's initialization event and then triggers it; the
 * handler builds the button list and makes the first selection. From then on each click runs
 * SelectLevel, which stores the level in the game manager and redraws the whole row through
 * SwitchLevelState. StartLoadNextScene is shared by both exit buttons, so one visit starts one
 * scene change.
 */
#include "shell/Lumo_LevelSelection.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/SaveData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "project/AdsManager.h"
#include "project/EventsManager.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ScreenHelpers.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::SoundType;
using VornikInteractive::Lumo::Generic::ToString;

namespace {
// The numeric value of the mode, used to build event names such as "mode_2_level_selection" for
// value 2.
int ModeNumber() {
    return static_cast<int>(GameManager::Instance().CurrentGameMode);
}
}  // namespace

void Lumo_LevelSelection::Methods(Rz::MethodTable<Lumo_LevelSelection>& m) {
    m("NextButton", &Lumo_LevelSelection::NextButton);
    m("BackButton", &Lumo_LevelSelection::BackButton);
    m("ButtonPressed", &Lumo_LevelSelection::ButtonPressed);
    m("InitializeAds", &Lumo_LevelSelection::InitializeAds);
    m("SelectLevel", &Lumo_LevelSelection::SelectLevel);
}

void Lumo_LevelSelection::Awake() {
    GameManager& gm = GameManager::Instance();
    // Subscribing and storing the token come before InitializeGame, because the event may be
    // raised inside that call and the handler needs the token to remove itself.
    initToken_ = gm.OnGameInitialized.Add([this] { InitializeController(); });
    subscribed_ = true;
    gm.InitializeGame();
    InitializeAds();
}

void Lumo_LevelSelection::OnDestroy() {
    // Needed when the screen closes before the event came; the handler holds this and would
    // otherwise outlive it.
    if (subscribed_) GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
}

void Lumo_LevelSelection::InitializeAds() {
    AdsManager::ShowAds(VornikGames::Shared::PlacementNames::LevelSelection);
}

void Lumo_LevelSelection::InitializeController() {
    // One-shot: the handler unsubscribes first, so a later initialization does not add a second
    // set of click listeners to the buttons.
    GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
    HudWidgets::SetActive(HighlightState.Get(), false);
    HudWidgets::SetActive(InfoPanel.Get(), EnableLevelInfo);
    InitializeLevels();
}

void Lumo_LevelSelection::InitializeLevels() {
    LevelButtons.clear();
    Rz::GameObject* panel = LevelsPanel.Get();
    // Without a panel no level is selected and the game manager's CurrentLevel stays as it was.
    if (!panel) return;
    int k = 0;
    for (Rz::Button* b : panel->GetComponentsInChildren<Rz::Button>()) {
        // Names become "1", "2", "3" in the order the search returns them. The sort below parses
        // them with stoi, which would throw on a name that does not start with a number.
        b->GetGameObject().SetName(std::to_string(++k));
        LevelButtons.emplace_back(&b->GetGameObject());
    }
    std::stable_sort(LevelButtons.begin(), LevelButtons.end(),
                     [](auto& a, auto& b) { return std::stoi(a->Name()) < std::stoi(b->Name()); });
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        Rz::GameObject* go = LevelButtons[i].Get();
        if (auto* label = go->GetComponentInChildren<Rz::Text>(true)) {
            if (EnableDynamicLabels) {
                label->text = "Level " + std::to_string(n);
                label->SetEnabled(true);
            } else {
                label->SetEnabled(false);
            }
        }
        auto* button = go->GetComponent<Rz::Button>();
        // n is captured by value, so each button keeps its own level number after the loop moves
        // on.
        button->onClick.AddListener([this, n] { SelectLevel(n); });
        if (GameManager::IsSFXControllerAvailable())
            button->onClick.AddListener([this] { ButtonPressed(); });
        // Overwrites CurrentLevel on every pass; the call after the loop decides the selection
        // that stays.
        SelectLevel(n);
    }
    const SaveData* save = SaveData::Instance.get();
    // With locking on, the highest level reached is preselected, capped at the playable count: a
    // record at 12 with 10 playable levels selects 10. With locking off it is level 1.
    const int first = LumoSettings::GetLockLevels()
                          ? std::min(save ? save->Level : 1, LumoSettings::GetPlayableLevels())
                          : 1;
    SelectLevel(first);
}

void Lumo_LevelSelection::SelectLevel(int Level) {
    GameManager::Instance().CurrentLevel = Level;
    if (EnableLevelInfo) {
        // The texts are used only if there is at least one per playable level: 8 texts for 10
        // levels give the warning and leave the label unchanged. Level is 1-based, the list
        // 0-based.
        if (static_cast<int>(LevelInfo.size()) < LumoSettings::GetPlayableLevels())
            VornikGames::Shared::SharedUtils::ShowWarning_Lumo(
                "LevelInfo text string must be equal to the number of levels defined.");
        else if (Level >= 1 && Level <= static_cast<int>(LevelInfo.size()))
            HudWidgets::SetText(InfoText.Get(), LevelInfo[static_cast<size_t>(Level - 1)]);
    }
    SwitchLevelState(Level);
}

bool Lumo_LevelSelection::IsLocked(int i) const {
    const SaveData* save = SaveData::Instance.get();
    const int reached = save ? save->Level : 1;
    // i is 0-based and reached is 1-based, so >= is right: with level 3 reached, positions 0 to 2
    // are open and position 3 is locked. The playable limit applies even when locking is off.
    return (LumoSettings::GetLockLevels() && i >= reached) ||
           i >= LumoSettings::GetPlayableLevels();
}

void Lumo_LevelSelection::SwitchLevelState(int Level) {
    for (size_t idx = 0; idx < LevelButtons.size(); ++idx) {
        const int i = static_cast<int>(idx);
        Rz::GameObject* go = LevelButtons[idx].Get();
        if (!go) continue;
        auto* button = go->GetComponent<Rz::Button>();
        // The lock test comes before the selection test, so choosing a locked level never moves
        // the frame there.
        if (IsLocked(i)) {
            if (button) button->interactable = false;
            if (auto* label = go->GetComponentInChildren<Rz::Text>(true)) label->SetEnabled(false);
            if (go->GetTransform().ChildCount() > 1)
                go->GetTransform().GetChild(1)->GetGameObject().SetActive(false);
        } else if (i == Level - 1) {
            if (Rz::GameObject* frame = HighlightState.Get()) {
                frame->SetActive(true);
                // One frame object is shared by all buttons and moves to the selected one. Its
                // anchors span the button and the offsets push it out by HighlightOffset on each
                // side, 10 units by default.
                frame->GetTransform().SetParent(&go->GetTransform(), false);
                auto& rt = Rz::RectTransform::Of(*frame);
                rt.SetAnchors({0, 0}, {1, 1});
                rt.Stretch({-HighlightOffset, -HighlightOffset},
                           {HighlightOffset, HighlightOffset});
                // First among the siblings, so the frame is drawn behind the button's other
                // children.
                frame->GetTransform().SetSiblingIndex(0);
            }
        } else if (button) {
            button->interactable = true;
        }
    }
}

void Lumo_LevelSelection::Start() {
    ScreenHelpers::PlayMenuMusic();
    EventsManager::GenericDesignEvent("mode_" + std::to_string(ModeNumber()) + "_level_selection");
}

void Lumo_LevelSelection::NextButton() {
    if (StartLoadNextScene) return;
    // Set before the fade starts, so a second click, or Back, during the fade is ignored.
    StartLoadNextScene = true;
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = CurrentScene;
    ButtonPressed();
    if (EnableLoadingScreen) {
        // The loading screen reads NextSceneToLoad to know its target, so it must be set before
        // the change begins.
        gm.NextSceneToLoad = NextScene;
        ScreenHelpers::LoadThroughFade(ToString(Scenes::LoadingScreen));
    } else {
        ScreenHelpers::LoadThroughFade(ToString(NextScene));
    }
    EventsManager::GenericDesignEvent("mode_" + std::to_string(ModeNumber()) + "_level_selection_" +
                                      std::to_string(gm.CurrentLevel) + "_nextbtn");
}

void Lumo_LevelSelection::BackButton() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    // Closes the same guard as NextButton; going back leaves SessionStartScene and NextSceneToLoad
    // alone.
    StartLoadNextScene = true;
    ScreenHelpers::LoadThroughFade(ToString(PreviousScene));
}

void Lumo_LevelSelection::ButtonPressed() {
    ScreenHelpers::PlaySound(SoundType::ButtonPressed);
}
