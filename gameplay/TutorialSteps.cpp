/*
 * Carries the steps shared by the tutorial managers: timed routines for text and fades,
 * null-tolerant helpers for objects, labels and sounds, and the calls out to ads, analytics and
 * scene changes. TypeText and FadeCanvas run across frames, so they look their target up again
 * after each wait. FinishTutorial strings the helpers together for the last instruction and saves
 * its flag. LeaveFor fills the game manager first and then goes through LoadScene, which prefers
 * the scene service and falls back to the engine.
 */
#include "gameplay/TutorialSteps.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "interfaces/ISceneTransitions.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace TutorialSteps {

Rz::Routine TypeText(Rz::Ref<Rz::Text> label, std::string text) {
    // Steps are counted on the game clock, so a frame longer than a step shows several letters
    // and the whole text takes (n + 1) steps at any frame rate.
    const double start = Rz::Time::GameTime();
    // One step more than there are letters, since step 0 shows an empty label. "abc" has 4 steps:
    // it is complete at step 3, after 0.06 s, and the routine ends at step 4, after 0.08 s.
    const size_t steps = text.size() + 1;
    for (;;) {
        // The small addend keeps a quotient that rounding leaves just under a whole number, such
        // as 2.9999999, from being cut down to the step before.
        const size_t step = static_cast<size_t>((Rz::Time::GameTime() - start) / kTypeStep + 1e-6);
        if (auto* t = label.Get()) t->SetText(text.substr(0, std::min(step, text.size())));
        if (step >= steps) co_return;
        co_await Rz::Wait::NextFrame();
    }
}

Rz::Routine FadeCanvas(Rz::Ref<Rz::CanvasGroup> group, float target, float duration) {
    auto* g = group.Get();
    if (!g) co_return;
    const float from = g->Alpha();
    float elapsed = 0;
    // A duration of 0 or less skips the loop, which also keeps the division by duration away from
    // zero; the target is then applied at once.
    while (elapsed < duration) {
        co_await Rz::Wait::EndOfFrame();
        if (!(g = group.Get())) co_return;
        elapsed += Rz::Time::DeltaTime();
        // Fading from 0 to 1 over 0.5 s gives 0.5 at 0.25 s. A long frame that brings elapsed to
        // 0.6 is clamped to 1, so the alpha never overshoots the target.
        g->SetAlpha(from + (target - from) * std::clamp(elapsed / duration, 0.f, 1.f));
    }
    if (!(g = group.Get())) co_return;
    g->SetAlpha(target);
    // Both flags change only here, so during the fade the group keeps the touch behaviour it had
    // before. A partial target such as 0.5 also leaves it taking touches.
    g->interactable = target != 0;
    g->blocksRaycasts = target != 0;
}

void Show(const Rz::Ref<Rz::GameObject>& object, bool on) {
    if (auto* o = object.Get()) o->SetActive(on);
}

void SetText(const Rz::Ref<Rz::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->SetText(text);
}

void PlayOneShot(const Rz::Ref<Rz::AudioSource>& source, const Rz::ClipRef& clip, float volume) {
    auto* s = source.Get();
    if (!s || clip.Empty()) return;
    if (auto c = clip.Get()) s->PlayOneShot(c, volume);
}

void Tick(const std::vector<Rz::Ref<Rz::Toggle>>& marks, int index) {
    if (index >= 0 && index < static_cast<int>(marks.size()))
        if (auto* mark = marks[index].Get()) mark->SetIsOn(true);
}

void FinishTutorial(const Rz::Ref<Rz::Text>& label, const std::string& endEvent,
                    const std::vector<Rz::Ref<Rz::Toggle>>& marks, int index,
                    const Rz::Ref<Rz::AudioSource>& source, const Rz::ClipRef& cue,
                    bool SaveData::*flag) {
    SetText(label, "Tutorial Completed");
    DesignEvent(endEvent);
    Tick(marks, index);
    PlayOneShot(source, cue);
    // Written before the completion panel shows: leaving now keeps the tutorial done.
    if (SaveData::Instance) {
        // The member pointer lets each tutorial pass its own flag. Without a save record nothing
        // is stored, though the label, event, tick and cue above have still been handled.
        SaveData::Instance.get()->*flag = true;
        Lumo_SaveSystem::SaveProgress();
    }
}

void Ending::LogInstructionDone(const char* tutorial, int index) {
    Rz::Log::Debug(std::string(tutorial) + " tutorial: instruction " + std::to_string(index) +
                   " done");
}

void LeaveFor(VornikInteractive::Lumo::Generic::GameMode mode,
              VornikInteractive::Lumo::Generic::Scenes next) {
    GameManager& gm = GameManager::Instance();
    // Without a save record the mode index falls back to 0. The manager's fields are all set
    // before the load is asked for, so the next scene finds them ready.
    gm.currentMode = SaveData::Instance ? SaveData::Instance->GetHighestModeIndex() : 0;
    gm.CurrentGameMode = mode;
    gm.CurrentTutMode = TutorialModes::None;
    gm.EnvironmentIndex = 0;
    gm.NextSceneToLoad = next;
    LoadScene(VornikInteractive::Lumo::Generic::ToString(next));
}

void DesignEvent(const std::string& name) {
    if (auto* events = Game::FindService<Game::IAnalyticsEvents>())
        events->GenericDesignEvent(name);
}

void ShowBanner() {
    if (auto* ads = Game::FindService<Game::IAdsService>()) ads->ShowBanner();
}

void LoadScene(const std::string& name) {
    if (auto* scenes = Game::FindService<Game::ISceneTransitions>()) {
        scenes->LoadScene(name);
        return;
    }
    Rz::Log::Info("Loading " + name + " without a fade");
    Rz::SceneManager::LoadScene(name);
}

}  // namespace TutorialSteps
