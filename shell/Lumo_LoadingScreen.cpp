/*
 * Drives a progress display in two stages around one background load. Start launches
 * LoadAsyncScene, which fills the bar to about half on a timer, waits, and begins the load with
 * activation held back. Update then moves the bar towards the real progress and, near the end,
 * starts ActivateScene, which settles the music and releases the scene. The bar's own fill is the
 * progress state, read back each frame, and a failed load sends the same routine round again for
 * the main menu.
 */
#include "shell/Lumo_LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "project/AdsManager.h"
#include "project/LumoSettings.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::SoundType;
using VornikInteractive::Lumo::Generic::ToString;

namespace {
// The medium rectangle is shown while the loading screen is, when its placement is on.
bool MrecEnabled() {
    const auto* p =
        LumoSettings::GetPlacementByName(VornikGames::Shared::PlacementNames::MediumRectangle);
    // A placement missing from the settings counts as on.
    return p == nullptr || p->Use;
}
}  // namespace

void Lumo_LoadingScreen::OnEnable() {
    if (MrecEnabled())
        AdsManager::ShowMRECBanner();
    else
        AdsManager::HideMRECBanner();
}

void Lumo_LoadingScreen::OnDisable() {
    // Hides the rectangle with the screen, so it does not carry over into the next scene.
    AdsManager::HideMRECBanner();
}

std::string Lumo_LoadingScreen::PercentageText(float fill) {
    // For 0.125 the product is 12.5, which rounds to the even 12 and gives "12%".
    return std::to_string(static_cast<long>(std::nearbyint(fill * 100.f))) + "%";
}

float Lumo_LoadingScreen::Fill() const {
    return HudWidgets::Fill(LoadingBarFill.Get());
}

void Lumo_LoadingScreen::SetFill(float fill) {
    HudWidgets::SetFill(LoadingBarFill.Get(), fill);
    // The text comes from the fill read back from the widget, not from the argument, so label and
    // bar agree.
    HudWidgets::SetText(BarPercentage.Get(), PercentageText(Fill()));
}

void Lumo_LoadingScreen::Start() {
    // The timed fill and Update use scaled time; a scale of 0 left by a paused level would freeze
    // the bar.
    Rz::Time::SetTimeScale(1.f);
    HudWidgets::SetActive(LoadingBar.Get(), false);
    HudWidgets::SetActive(LoadingIcon.Get(), false);
    SetFill(0.5f);
    HudWidgets::SetActive(LoadingType == LoadingTypes::Bar ? LoadingBar.Get() : LoadingIcon.Get(),
                          true);
    StartCoroutine(LoadAsyncScene());
}

Rz::Routine Lumo_LoadingScreen::LoadAsyncScene() {
    while (elapsed < duration) {
        // First half of the bar, by time alone: with a duration of 1 second, 0.25 seconds gives
        // 0.125.
        SetFill(0.5f * std::clamp(elapsed / duration, 0.f, 1.f));
        co_await Rz::Wait::NextFrame();
        elapsed += Rz::Time::DeltaTime();
    }
    co_await Rz::Wait::Seconds(DelayTime);
    loading_ = ToString(GameManager::Instance().NextSceneToLoad);
    // A retry comes through here again, so the handler is added once. It is in place before the
    // load starts, so an early failure is heard.
    if (!subscribed_) {
        failedToken_ = Rz::SceneManager::SceneLoadFailed().Add(
            [this](const std::string& name) { OnLoadFailed(name); });
        subscribed_ = true;
    }
    Async = Rz::SceneManager::LoadSceneAsync(loading_);
    // Holds the scene back until ActivateScene allows it, however fast the load is.
    Async->SetAllowSceneActivation(false);
}

void Lumo_LoadingScreen::Update() {
    if (LoadingType == LoadingTypes::Icon)
        if (auto* icon = LoadingIcon.Get())
            icon->GetTransform().Rotate({0, 0, -IconSpeed * Rz::Time::UnscaledDeltaTime()});
    if (!Async || Async->IsDone()) return;
    const float dt = Rz::Time::DeltaTime();
    float fill = Fill();
    if (fill < 0.8f) {
        // Eases towards progress + 0.5: at fill 0.5, progress 0.9 and dt 0.02 it becomes 0.5 + 0.9
        // x 0.02 = 0.518. The bar cannot pass 0.8 until progress exceeds 0.3.
        SetFill(fill + (Async->Progress() + 0.5f - fill) * std::clamp(dt, 0.f, 1.f));
    } else if (fill < 1.f) {
        // The last stretch closes on 1 five times as fast: 0.8 becomes 0.82 at dt 0.02. It
        // approaches 1 gradually, hence the 0.9 threshold below.
        SetFill(fill + (1.f - fill) * std::clamp(5.f * dt, 0.f, 1.f));
        if (Fill() >= 0.9f && Async->Progress() >= 0.9f && !LevelLoadComplete) {
            // Set before the routine starts, so later frames do not start a second one.
            LevelLoadComplete = true;
            StartCoroutine(ActivateScene());
        }
    }
}

Rz::Routine Lumo_LoadingScreen::ActivateScene() {
    if (loading_ == ToString(Scenes::Prototype)) {
        if (auto* sfx = Lumo_SFXController::Instance()) {
            sfx->CrossFadeMusicLoop(SoundType::GamePlayMusic);
            // The gameplay loop now holds the music: the level's own request for the menu loop
            // on its first frame must not start the menu music over it.
            sfx->Initialized = true;
        }
    } else if (auto* sfx = Lumo_SFXController::Instance()) {
        // Leaving a level by its menus: the gameplay loop gives way to the screens' menu loop.
        if (sfx->IsPlayingGameplayLoop()) sfx->StopMusicLoop();
    }
    AdsManager::HideSpotlightVideo();
    co_await Rz::Wait::SecondsRealtime(1.f);
    // A failure during the one-second wait may have reset Async.
    if (Async) Async->SetAllowSceneActivation(true);
    co_await Rz::Wait::NextFrame();
}

void Lumo_LoadingScreen::OnLoadFailed(const std::string& name) {
    // Failures of other loads are ignored.
    if (name != loading_) return;
    Async.reset();
    LevelLoadComplete = false;
    GameManager& gm = GameManager::Instance();
    if (gm.NextSceneToLoad == Scenes::MainMenu) return;  // nowhere better to go: stay here
    gm.NextSceneToLoad = Scenes::MainMenu;
    // Skips the timed fill and the delay on the retry, so the bar goes on from where it stands.
    elapsed = duration;
    DelayTime = 0.f;
    StartCoroutine(LoadAsyncScene());
}

void Lumo_LoadingScreen::OnDestroy() {
    if (subscribed_) Rz::SceneManager::SceneLoadFailed().Remove(failedToken_);
    subscribed_ = false;
}
