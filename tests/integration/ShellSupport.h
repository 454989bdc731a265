#pragma once
// The whole game set up headless exactly as `rerizor` sets it up (every library registered,
// every module installed, the real scene files), for flows that cross scenes.

#include <functional>
#include <string>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/Registration.h"
#include "core/HudWidgets.h"
#include "platform/engine/SceneManager.h"
#include "platform/packages/NativeServices.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "shell/FadeSystem.h"
#include "tests/core/CoreTestSupport.h"

namespace ShellTest {

class GameFlow : public CoreTest::GameTest {
  protected:
    explicit GameFlow(Rerizor::AppOptions options = {}) : options_(std::move(options)) {
        Rz::Prefs::Reload();
        Rz::Device::ResetForTests();
        Rz::Native::ResetForTests();
        HudWidgets::ResetForTests();
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        Rz::SceneManager::SetBuildList(Rerizor::SceneBuildList());
        Rerizor::RegisterAllComponents();
        Rerizor::InstallModules(engine, options_, nullptr);
    }
    ~GameFlow() override { Rz::Native::ResetForTests(); }

    // Applies the command line (start override, sandbox) and opens the splash, as GameApp does.
    void Launch() {
        Rerizor::ApplyGameOptions(options_);
        ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
    }
    void SetOptions(Rerizor::AppOptions o) { options_ = std::move(o); }

    std::string Active() const { return Rz::SceneManager::GetActiveScene().name; }

    // Runs until `scene` is open and the fade has cleared; false after `seconds`.
    bool RunUntilScene(const std::string& scene, double seconds = 30) {
        return runner.RunUntil(
            [&] {
                auto* fade = FadeSystem::Instance();
                return Active() == scene && (!fade || !HudWidgets::BlocksTouches(fade->Overlay()));
            },
            seconds);
    }

    // The active button named `name` (below `within`), or null.
    static Rz::Button* Find(const std::string& name, Rz::GameObject* within = nullptr) {
        auto list = within ? within->GetComponentsInChildren<Rz::Button>()
                           : Rz::FindObjectsOfType<Rz::Button>();
        for (Rz::Button* b : list)
            if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy())
                return b;
        return nullptr;
    }
    // Presses it as a player would; false when there is no such button or it is greyed out.
    static bool Press(const std::string& name, Rz::GameObject* within = nullptr) {
        Rz::Button* b = Find(name, within);
        if (!b || !b->interactable) return false;
        b->Press();
        return true;
    }

    Rerizor::AppOptions options_;
};

}  // namespace ShellTest
