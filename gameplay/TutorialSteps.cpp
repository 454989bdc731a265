#include "gameplay/TutorialSteps.h"

#include <algorithm>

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
    const size_t steps = text.size() + 1;
    for (;;) {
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
    while (elapsed < duration) {
        co_await Rz::Wait::EndOfFrame();
        if (!(g = group.Get())) co_return;
        elapsed += Rz::Time::DeltaTime();
        g->SetAlpha(from + (target - from) * std::clamp(elapsed / duration, 0.f, 1.f));
    }
    if (!(g = group.Get())) co_return;
    g->SetAlpha(target);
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
