/*
 * Runs the rampage objectives as a ladder in which currentLevel selects the open one: fences at 0,
 * huts at 1, cars at 2, windmills at 3. A destroyed prop goes through Count, and the one that
 * fills its total raises the level, grows the player and clears the next counter. Damage goes the
 * other way through ReducePlayerSize. Counters, labels, the objectives panel and the player's
 * scale all follow that one level, so they have to be updated together. ShowRerizorRampageUI has
 * to run first, as it draws the totals and finds the visual that is scaled.
 */
#include "gameplay/ModesManager.h"

#include "core/GameEnums.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/PropIndex.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using VornikInteractive::Lumo::Generic::GameMode;

// Levels outside the table use its nearest end: with four entries, level 4 reads entry 3 and level
// -1 reads entry 0. An empty table means scale 1.
float ModesManager::ScaleOf(int level) const {
    if (growthLevels.empty()) return 1.f;
    int last = static_cast<int>(growthLevels.size()) - 1;
    int i = level < 0 ? 0 : (level > last ? last : level);
    return growthLevels[static_cast<size_t>(i)];
}

void ModesManager::SetCounterLabel(Rz::GameObject* label, int counter, int total) {
    if (label)
        GameplayPorts::Get().SetText(*label, std::to_string(counter) + "/" + std::to_string(total));
}

// The index follows the order in which RandomObjectives hands its totals to the panel: fences,
// huts, cars, windmills. Changing one order without the other would put counts on the wrong
// objective.
void ModesManager::ShowPanelCount(PropType type, int counter) {
    auto* panel = Objectives.Get();
    if (!panel) return;
    int index = type == PropType::Fence  ? 0
                : type == PropType::Huts ? 1
                : type == PropType::Cars ? 2
                                         : 3;
    if (index >= static_cast<int>(panel->objectives.size())) return;
    panel->objectives[static_cast<size_t>(index)].currentCount = counter;
    // The count is stored for any objective, but the display is refreshed only when that objective
    // is the one being shown.
    if (panel->currentObjectiveIndex == index) panel->UpdateObjectiveUI();
}

// Levels count from 0 and are shown from 1. At level 0 the label reads "Level: 1" and all three
// lock objects are on; each further level switches one off.
void ModesManager::ShowGrowth(float scale) {
    auto& ports = GameplayPorts::Get();
    DeactivatePanels(currentLevel < 1, currentLevel < 2, currentLevel < 3);
    if (auto* image = growthImage.Get()) ports.SetFill(*image, scale);
    if (auto* txt = growthTxt.Get())
        ports.SetText(*txt, "Level: " + std::to_string(currentLevel + 1));
}

void ModesManager::ShowRerizorRampageUI() {
    RandomObjectives();
    if (auto* ui = RampageUIGameObject.Get()) {
        // Switched off first so that a UI already showing is activated anew.
        ui->SetActive(false);
        ui->SetActive(true);
    }
    Rz::GameObject* main = GameplayPorts::Get().MainPlayer();
    if (main && main->GetTransform().ChildCount() > 1) {
        // The visual is the second child, hence the test for more than one. Growth and shrinking
        // scale this child and not the player object; without it both skip the scaling but still
        // update levels and labels.
        _player = &main->GetTransform().GetChild(1)->GetGameObject();
    } else {
        Rz::Log::Warning("ModesManager: the main player has no visual child to scale");
    }
    if (auto* visual = _player.Get())
        GameplayPorts::Get().ScaleTo(visual->GetTransform(), Rz::Vec3{0.5f}, 0.1f,
                                     EaseKind::Linear);
}

void ModesManager::ShowRerizorChaserUI() {
    HideModesUI();
}

void ModesManager::HideModesUI() {
    if (auto* ui = RampageUIGameObject.Get()) ui->SetActive(false);
}

// The totals must be drawn before the labels and the panel read them. CheckDestructableObj then
// clears only the open objective's counter, so the other counters keep their values.
void ModesManager::RandomObjectives() {
    TotalCars = Rz::Random::Range(15, 30);
    TotalWindMills = Rz::Random::Range(15, 30);
    TotalHuts = Rz::Random::Range(15, 30);
    TotalFences = Rz::Random::Range(40, 80);
    SetCounterLabel(CarsTxt.Get(), CarsCounter, TotalCars);
    SetCounterLabel(WindMillsTxt.Get(), WindMillsCounter, TotalWindMills);
    SetCounterLabel(HutsTxt.Get(), HutsCounter, TotalHuts);
    SetCounterLabel(FenceTxt.Get(), FencesCounter, TotalFences);
    CheckDestructableObj(currentLevel);
    ShowGrowth(ScaleOf(currentLevel));
    if (auto* panel = Objectives.Get())
        panel->InitializeObjectives(TotalFences, TotalHuts, TotalCars, TotalWindMills);
}

// Returns true only when the prop was counted. A prop the current level cannot destroy, or one
// beyond a full total, changes nothing. Without the second test, extra props would complete the
// same objective again.
bool ModesManager::Count(PropType type, int& counter, int total, Rz::GameObject* label) {
    if (!PropIndex::CanDestroyProp(type, currentLevel)) return false;
    if (counter >= total) return false;
    ++counter;
    ShowPanelCount(type, counter);
    CheckPropResults(counter, total, label);
    return true;
}

// Hands out the address of the counter, so that Count changes the member itself, together with a
// copy of the total. Any type not listed falls to the fences.
ModesManager::CounterSlot ModesManager::SlotOf(PropType type) {
    switch (type) {
        case PropType::Huts:
            return {&HutsCounter, TotalHuts, HutsTxt.Get()};
        case PropType::Cars:
            return {&CarsCounter, TotalCars, CarsTxt.Get()};
        case PropType::Windmills:
            return {&WindMillsCounter, TotalWindMills, WindMillsTxt.Get()};
        default:
            return {&FencesCounter, TotalFences, FenceTxt.Get()};
    }
}

void ModesManager::CountProp(PropType type, Rz::Vec3 where) {
    CounterSlot slot = SlotOf(type);
    // Count stands first in the condition, so the prop is counted even when there is no label;
    // only the popup needs one.
    if (!Count(type, *slot.counter, slot.total, slot.label) || !slot.label) return;
    if (auto* popups = CountPopups.Get()) popups->Show(where, *slot.label);
}

void ModesManager::UpdateFencesIndex() {
    Count(PropType::Fence, FencesCounter, TotalFences, FenceTxt.Get());
}
void ModesManager::UpdateHutsIndex() {
    Count(PropType::Huts, HutsCounter, TotalHuts, HutsTxt.Get());
}
void ModesManager::UpdateCarsIndex() {
    Count(PropType::Cars, CarsCounter, TotalCars, CarsTxt.Get());
}
void ModesManager::UpdateWindMillsIndex() {
    Count(PropType::Windmills, WindMillsCounter, TotalWindMills, WindMillsTxt.Get());
}

// Takes the counter after its increment. With a total of 20, the 19th prop only updates the label,
// while the 20th also lowers the objectives left by one and raises the level by one.
void ModesManager::CheckPropResults(int currentIndex, int totalIndex, Rz::GameObject* updatedTxt) {
    if (updatedTxt) {
        GameplayPorts::Get().Bump(updatedTxt->GetTransform(), 1.1f, 0.5f);
        SetCounterLabel(updatedTxt, currentIndex, totalIndex);
    }
    if (currentIndex < totalIndex) return;
    // With no objectives left the level stays where it is.
    if (RampageObjectivesCount <= 0) return;
    --RampageObjectivesCount;
    Rz::Log::Info("Objectives Left " + std::to_string(RampageObjectivesCount));
    ++currentLevel;
    if (auto* panel = Objectives.Get()) panel->MoveToNextObjective();
    if (RampageObjectivesCount == 0) Rz::Log::Info("All objectives are completed");
    // Filling the windmills at level 3 raises the level to 4, which has no growth step.
    // CheckDestructableObj has no counter for it either, so the finished count stays on display.
    if (currentLevel <= 3) GrowPlayerSize();
    CheckDestructableObj(currentLevel);
}

// Overshoots and settles: for a scale of 2 the visual goes to 2.4 and 0.2 higher in 0.2 seconds,
// then to 2 and its starting height in 0.3.
void ModesManager::GrowPlayerSize() {
    float s = ScaleOf(currentLevel);
    if (auto* visual = _player.Get()) {
        float y = visual->GetTransform().Position().y;
        GameplayPorts::Get().ScaleMoveSequence(
            visual->GetTransform(), {{Rz::Vec3{1.2f * s}, y + 0.2f, 0.2f}, {Rz::Vec3{s}, y, 0.3f}},
            EaseKind::OutBounce);
    }
    ShowGrowth(s);
    GrowthBurst();
}

void ModesManager::GrowthBurst() {
    auto& ports = GameplayPorts::Get();
    // The new level's label pops in.
    if (auto* txt = growthTxt.Get()) {
        txt->GetTransform().SetLocalScale(Rz::Vec3{0.3f});
        ports.ScaleTo(txt->GetTransform(), Rz::Vec3{1}, 0.5f, EaseKind::OutBack);
    }
    // The label is set before this test because its scale should end at 1 even when no frames are
    // drawn; only the effect is left out.
    if (!ports.DrawsFrames()) return;
    Rz::GameObject* main = ports.MainPlayer();
    auto* fx = GrowthBurstFX.Get();
    if (!fx || !main) return;
    Rz::GameObject& burst = Rz::Instantiate(*fx, &main->GetTransform());
    burst.GetTransform().SetLocalPosition({0, 0, 0});
}

// Undoes one level: the level falls, the objectives left rise by one, and the reopened objective
// starts again from 0. After all four are done, a hit takes level 4 to 3 and the count from 0 to
// 1. The level has no lower limit here; CanProceedWithObjectDestruction is the test that it is
// above 0.
void ModesManager::ReducePlayerSize() {
    auto& ports = GameplayPorts::Get();
    ports.Vibrate();
    --currentLevel;
    ++RampageObjectivesCount;
    Rz::GameObject* main = ports.MainPlayer();
    if (auto* fx = PlayerDmgFX.Get(); fx && main) {
        Rz::GameObject& copy = Rz::Instantiate(*fx, &main->GetTransform());
        copy.GetTransform().SetLocalPosition({0, 0, -5});
    }
    float s = ScaleOf(currentLevel);
    if (auto* visual = _player.Get()) {
        float y = visual->GetTransform().Position().y;
        // The mirror of growth: for a scale of 2 the visual dips to 1.6 and 0.2 lower, then
        // settles at 2 and its starting height.
        ports.ScaleMoveSequence(visual->GetTransform(),
                                {{Rz::Vec3{0.8f * s}, y - 0.2f, 0.2f}, {Rz::Vec3{s}, y, 0.3f}},
                                EaseKind::InBounce);
    }
    CheckDestructableObj(currentLevel);
    // The board follows the growth level: after the last objective it already shows the
    // windmills, which are the objective open again.
    if (auto* panel = Objectives.Get(); panel && panel->currentObjectiveIndex > currentLevel)
        panel->MoveToPreviousObjective();
    ShowGrowth(s);
}

// Clears the counter of the objective that currentLevel opens, on its label and on the panel. The
// argument is ignored, so currentLevel must already hold the new level when this is called. Levels
// outside 0 to 3 clear nothing.
void ModesManager::CheckDestructableObj(int /*playerLvl*/) {
    int* counter = nullptr;
    int total = 0;
    Rz::GameObject* label = nullptr;
    PropType type = PropType::Fence;
    switch (currentLevel) {
        case 0:
            counter = &FencesCounter, total = TotalFences, label = FenceTxt.Get();
            break;
        case 1:
            counter = &HutsCounter, total = TotalHuts, label = HutsTxt.Get(), type = PropType::Huts;
            break;
        case 2:
            counter = &CarsCounter, total = TotalCars, label = CarsTxt.Get(), type = PropType::Cars;
            break;
        case 3:
            counter = &WindMillsCounter, total = TotalWindMills, label = WindMillsTxt.Get();
            type = PropType::Windmills;
            break;
        default:
            return;
    }
    if (*counter < 0) return;
    *counter = 0;
    SetCounterLabel(label, 0, total);
    ShowPanelCount(type, 0);
}

// False at level 0, where there is no lower level to fall back to, and in every mode other than
// the rampage.
bool ModesManager::CanProceedWithObjectDestruction() const {
    return GameplayPorts::Get().CurrentGameMode() == static_cast<int>(GameMode::RerizorRampage) &&
           currentLevel > 0;
}

void ModesManager::ShowAlertMsg() {
    if (auto* a = AlertPopup.Get()) a->SetActive(true);
}
void ModesManager::HideAlertMsg() {
    if (auto* a = AlertPopup.Get()) a->SetActive(false);
}

// True shows the lock object, so true means that the kind of prop is still locked.
void ModesManager::DeactivatePanels(bool hut, bool cars, bool mills) {
    if (auto* o = HutsLocked.Get()) o->SetActive(hut);
    if (auto* o = CarsLocked.Get()) o->SetActive(cars);
    if (auto* o = WindMillsLocked.Get()) o->SetActive(mills);
}

void ModesManager::RerizorHitFailed() {
    // The loss is reported after 1 second, on a timer that is not real-time, unlike the one in
    // IndicatorBlink. The callback captures nothing and fetches the table when it fires; this
    // component is passed as the timer's owner.
    Rz::Engine::Current().Schedule(
        1.f, [] { GameplayPorts::Get().GameLoose(0); }, false, Rz::Ref<Rz::Object>(this));
}
