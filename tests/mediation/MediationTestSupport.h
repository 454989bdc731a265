#pragma once
// A fresh engine, data folder, settings and sandbox per test, with helpers that bring the
// mediation library up to "ready" over the sandboxed networks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/ConsentRegistration.h"
#include "analytics/Pivra_InMobiChoice.h"
#include "analytics/Pivra_PrivacyConsent.h"
#include "interfaces/GameServices.h"
#include "interfaces/IPlayerProgress.h"
#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/engine/Time.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/LevelPlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/serialize/Resources.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiComponents.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

namespace MediationTest {

using Networks = VornikGames::Shared::Networks;
using PlacementNames = VornikGames::Shared::PlacementNames;
using LumoSettings = VornikGames::Lumo::Settings::LumoSettings;
using SharedUtils = VornikGames::Shared::SharedUtils;

// Clears every process-wide state the mediation and its stand-ins keep, as the engine's
// teardown does: for a test that starts the library afresh within itself.
inline void ResetStatics() {
    Rz::RunState::ResetAll();
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() : Fixture(1.0 / 60.0) {}
    explicit Fixture(double step) : runner(engine, step) {
        Rz::RegisterUiComponents();  // the app-open loader's template is a UI panel
        static int counter = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("rz-mediation-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dataDir);
        Rz::DataFolder::SetPath(dataDir.string());
        Rz::Prefs::Reload();
        Rz::Resources::SetRoot(RERIZOR_ASSETS_DIR "/Resources");
        Rz::Resources::ClearCache();
        SharedUtils::EnableLogs = true;

        auto lumo = std::make_unique<LumoSettings>();
        lumo->EnableAdvertisements = true;
        lumo->EnableCrossPromo = true;
        for (int p = 0; p <= static_cast<int>(PlacementNames::RevivePlayer); ++p)
            lumo->AdPlacement.push_back({true, static_cast<PlacementNames>(p)});
        LumoSettings::SetInstanceForTests(std::move(lumo));

        auto settings = std::make_unique<PivraSettings>();
        settings->MEDKEY_Google = "0a1b2c3d";
        PivraSettings::AdMobIDs ids("ca-app-pub-0000000000000000~0000000000");
        ids.AdUnits = {"banner-unit", "appopen-unit", "mrec-unit", "interstitial-unit",
                       "rewarded-unit"};
        settings->AdmobIDs_Google = ids;
        settings->NetworkPriority = {Networks::ADMOB, Networks::MEDIATION};
        PivraSettings::SetInstance(std::move(settings));
        auto& services = Game::GameServices::Of(engine);
        InstallMediationServices(services);
        InstallConsentServices(services);  // the consent step gates the start, as in the game
        services.Provide<Game::IPlayerProgress>(std::make_shared<Progress>(firstModePlayed));
    }
    ~Fixture() override {
        engine.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    PivraSettings& Settings() { return PivraSettings::Instance(); }
    void SetPlacement(PlacementNames name, bool use) {
        for (auto& p : LumoSettings::Instance().AdPlacement)
            if (p.PlacementName == name) p.Use = use;
    }

    Pivra& MakePivra() {
        Rz::GameObject& go = Rz::GameObject::Create("Pivra");
        return *go.AddComponent<Pivra>();
    }

    // Creates the library, starts it without server data and runs until every network is
    // ready (the first-start app-open is then on its way unless AppOpen is switched off).
    Pivra& StartReady(std::vector<Networks> priority = {Networks::ADMOB, Networks::MEDIATION}) {
        Settings().NetworkPriority = std::move(priority);
        Pivra& p = MakePivra();
        p.Initialize(std::nullopt, std::nullopt);
        EXPECT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 10)) << log.Dump();
        return p;
    }

    // The network of the full-screen ad on screen, or "" when none is.
    static std::string OverlayNetwork() {
        auto* o = Rz::SandboxAds::ActiveOverlay();
        if (!o) return "";
        return Rz::SandboxNetworkName(o->network);
    }
    static std::string OverlayFormat() {
        auto* o = Rz::SandboxAds::ActiveOverlay();
        return o ? Rz::SandboxFormatName(o->format) : "";
    }
    // Closes every overlay, then lets answers arrive.
    void CloseAll() {
        while (Rz::SandboxAds::CloseActiveOverlay()) {
        }
    }

    bool firstModePlayed = true;
    // The save record's flag, as the mediation asks for it.
    struct Progress final : Game::IPlayerProgress {
        explicit Progress(const bool& flag) : flag(flag) {}
        bool FirstModePlayed() const override { return flag; }
        const bool& flag;
    };
    std::filesystem::path dataDir;
    Rz::LogCapture log;
    Rz::Engine engine;
    Rz::HeadlessRunner runner;
};

}  // namespace MediationTest
