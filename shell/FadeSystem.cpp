#include "shell/FadeSystem.h"

#include "core/HudWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/serialize/Resources.h"
#include "project/LumoSettings.h"

using VornikGames::Lumo::Settings::LumoSettings;

namespace {
// What to do when a fade has finished.
enum Then { kClearTouches = 0, kLoadScene = 1, kActivate = 2 };

// A scene that cannot be loaded is reported by the scene manager (one error line naming it)
// and through its SceneLoadFailed notification, on which the fade clears again.
void Load(const std::string& name) {
    Rz::SceneManager::LoadScene(name);
}
}  // namespace

void FadeSystem::Initialize(Rz::Transform* parent) {
    if (fadeCanvasGroup) return;
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab(kFaderPrefab);
    if (!prefab) {
        Rz::Log::Error("FadeSystem: no fade overlay, scenes change without fading");
        fadeSpeed = LumoSettings::GetFadeSpeed();
        return;
    }
    Rz::GameObject& overlay = Rz::Instantiate(*prefab, parent);
    fadeCanvasGroup = Rz::Ref<Rz::GameObject>(&overlay);
    HudWidgets::SetAlpha(&overlay, 1.f);
    HudWidgets::SetBlocksTouches(&overlay, true);
    fadeSpeed = LumoSettings::GetFadeSpeed();
    StartFade(0.f, false, kClearTouches);
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    _sceneName = sceneName;
    if (!LumoSettings::EnableFadeTransition() || !fadeCanvasGroup) {
        Load(sceneName);
        _sceneName.clear();
        return;
    }
    HudWidgets::SetBlocksTouches(fadeCanvasGroup.Get(), true);
    Subscribe();
    StartFade(1.f, true, kLoadScene);
}

void FadeSystem::LoadSceneAsync(std::shared_ptr<Rz::AsyncOperation> operation) {
    op = std::move(operation);
    if (!op) return;
    if (!LumoSettings::EnableFadeTransition() || !fadeCanvasGroup) {
        op->SetAllowSceneActivation(true);
        return;
    }
    HudWidgets::SetBlocksTouches(fadeCanvasGroup.Get(), true);
    Subscribe();
    StartFade(1.f, true, kActivate);
}

void FadeSystem::StartFade(float to, bool realtime, int then) {
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(Fade(to, realtime, then));
    // An inactive fade object cannot run routines: do at once what the fade would end with.
    if (!fade_) {
        HudWidgets::SetAlpha(fadeCanvasGroup.Get(), to);
        Finish(then);
    }
}

Rz::Routine FadeSystem::Fade(float to, bool realtime, int then) {
    Rz::GameObject* overlay = fadeCanvasGroup.Get();
    const float from = HudWidgets::Alpha(overlay);
    const float duration = fadeSpeed;
    float elapsed = 0.f;
    while (elapsed < duration) {
        co_await Rz::Wait::NextFrame();
        elapsed += realtime ? Rz::Time::UnscaledDeltaTime() : Rz::Time::DeltaTime();
        HudWidgets::SetAlpha(fadeCanvasGroup.Get(), Rz::Math::Lerp(from, to, elapsed / duration));
    }
    HudWidgets::SetAlpha(fadeCanvasGroup.Get(), to);
    fade_ = {};
    Finish(then);
}

void FadeSystem::Finish(int then) {
    switch (then) {
        case kClearTouches:
            HudWidgets::SetBlocksTouches(fadeCanvasGroup.Get(), false);
            break;
        case kLoadScene:
            Load(_sceneName);
            break;
        case kActivate:
            if (op) op->SetAllowSceneActivation(true);
            break;
        default:
            break;
    }
}

void FadeSystem::Subscribe() {
    if (subscribed_) return;
    loadedToken_ = Rz::SceneManager::SceneLoaded().Add(
        [this](Rz::SceneInfo, Rz::LoadSceneMode) { OnSceneLoaded(); });
    failedToken_ = Rz::SceneManager::SceneLoadFailed().Add(
        [this](const std::string& name) { OnSceneLoadFailed(name); });
    subscribed_ = true;
}

void FadeSystem::Unsubscribe() {
    if (!subscribed_) return;
    Rz::SceneManager::SceneLoaded().Remove(loadedToken_);
    Rz::SceneManager::SceneLoadFailed().Remove(failedToken_);
    subscribed_ = false;
}

void FadeSystem::OnSceneLoadFailed(const std::string& name) {
    // Only the load this fade is for: the scene still open comes back into view and takes
    // touches again, instead of a black screen that swallows them.
    if (name != _sceneName && !op) return;
    OnSceneLoaded();
}

void FadeSystem::OnSceneLoaded() {
    Unsubscribe();
    op.reset();
    _sceneName.clear();
    StartFade(0.f, true, kClearTouches);
}

void FadeSystem::OnDestroy() {
    Unsubscribe();
}
