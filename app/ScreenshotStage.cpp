/*
 * Adds an engine module that brings one named screen into view for a picture. Its BeginFrame waits
 * until the main menu is active and the fade no longer blocks touches, closes the prize wheel, and
 * then opens the wanted screen once. A toast is repeated instead of opened once, and the splash
 * skips this path and is handled in Animate.
 */
#include "app/ScreenshotStage.h"

#include "core/HudPanel.h"
#include "core/HudWidgets.h"
#include "gameplay/SpinWheel.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "shell/CheckInternet.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_MainMenu.h"
#include "shell/Lumo_RateDialog.h"
#include "shell/Lumo_StoreManager.h"
#include "shell/NotificationSystem.h"

namespace Rerizor {

namespace {

class StageModule final : public Rz::EngineModule {
  public:
    explicit StageModule(std::string what) : what_(std::move(what)) {}

    void BeginFrame() override {
        if (done_ || what_ == "splash") return;
        // The fade system may be missing; then the scene name alone decides.
        auto* fade = FadeSystem::Instance();
        if (Rz::SceneManager::GetActiveScene().name != "MainMenu" ||
            (fade && HudWidgets::BlocksTouches(fade->Overlay())))
            return;
        if (!wheelClosed_) {  // as the wheel's Back button does
            // Set before the lookups, so a menu without a wheel is not searched again. The toast
            // case comes past here on each frame and relies on this flag too.
            wheelClosed_ = true;
            if (auto* wheel = Rz::FindObjectOfType<SpinWheel>())
                if (auto* panel = wheel->SpinPanel.Get())
                    if (auto* hud = panel->GetComponent<HudPanel>()) hud->Hide();
        }
        // A toast lasts two seconds: shown again now and then, so the picture catches one.
        if (what_ == "toast") {
            // The count starts at 0, so the first toast shows on the first ready frame and the
            // next ones 60 and 120 frames later.
            if (frames_++ % 60 == 0)
                NotificationSystem::ShowToast("Thank you for your rating.", NotificationType::Info,
                                              NotificationPosition::Bottom);
            return;
        }
        // Set before the screen is opened: if its object is missing, there is no second try. A
        // word without a branch below, such as "menu", ends here with just the wheel closed.
        done_ = true;
        if (what_ == "store") {
            if (auto* store = Lumo_StoreManager::Instance()) store->OpenStore(false);
        } else if (what_ == "settings") {
            if (auto* menu = Rz::FindObjectOfType<Lumo_MainMenu>()) menu->OpenSettingsScreen();
        } else if (what_ == "rating") {
            RateSystem::ShowRatePopup();
        } else if (what_ == "no-internet") {
            if (auto* net = CheckInternet::Instance())
                HudWidgets::SetActive(net->noInternetPanel.Get(), true);
        }
    }
    // The splash hands over at once; for its picture the fade to the loading screen stays clear.
    void Animate(float, float) override {
        if (what_ != "splash") return;
        if (auto* fade = FadeSystem::Instance()) HudWidgets::SetAlpha(fade->Overlay(), 0.f);
    }

  private:
    std::string what_;
    bool done_ = false;
    bool wheelClosed_ = false;
    int frames_ = 0;
};

}  // namespace

void ScreenshotStage::Install(Rz::Engine& engine, const std::string& what) {
    engine.AddModule(std::make_unique<StageModule>(what));
}

}  // namespace Rerizor
