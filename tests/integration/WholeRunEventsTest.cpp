// A whole headless run with every library registered as the game does, against the local
// configuration server: the splash scene starts the mediation (consent, analytics, networks),
// the bot plays a Vazerar Udadiva level to its end, and the game goes back to the splash
// scene. The events both analytics services received, read from the SDK stand-ins' JSON-lines
// files, are the expected ones in the expected order.

#include <fstream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Registration.h"
#include "interfaces/GameServices.h"
#include "interfaces/IRemoteData.h"
#include "mediation/Pivra.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Http.h"
#include "platform/services/Prefs.h"
#include "project/SharedUtils.h"
#include "tools/config_server/ConfigServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "name" or "name {params}" of every event in a service's file, without the ad events (their
// number depends on the sandbox's fill draws) and the session line.
Strings Events(const char* file) {
    Strings out;
    for (auto& e : Rz::AnalyticsSink::Read(file)) {
        std::string name;
        if (e.contains("name")) {
            name = e["name"].get<std::string>();
            if (!e["params"].empty()) name += " " + e["params"].dump();
        } else if (e["category"] == "user") {
            continue;
        } else {
            name = e["category"].get<std::string>() + ":" + e["event_id"].get<std::string>();
        }
        bool ad = false;
        for (const char* prefix :
             {"appopen_", "banner_", "mrec_", "interstitial_", "rewardedvideo_", "design:appopen_",
              "design:banner_", "design:mrec_", "design:interstitial_", "design:rewardedvideo_"})
            ad = ad || name.rfind(prefix, 0) == 0;
        if (!ad) out.push_back(name);
    }
    return out;
}

TEST(WholeRunEvents, LaunchThroughALevelAndBackSendsTheExpectedEvents) {
    const std::string dataDir = ::testing::TempDir() + "rz-whole-run-" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
    Rz::DataFolder::SetPath(dataDir);
    Rz::Prefs::Reload();
    Rz::Firebase::ResetForTests();
    Rz::GameAnalyticsSdk::ResetForTests();

    Rz::ConfigServerSettings serverSettings;
    serverSettings.recordFile = RERIZOR_ASSETS_DIR "/server/project.json";
    serverSettings.videosFolder = RERIZOR_SPOTLIGHT_VIDEOS_DIR;
    const std::string lumo =
        ReadFile(RERIZOR_ASSETS_DIR "/Resources/VornikGames/Lumo/LumoSettings.json");
    serverSettings.signature = Rz::Json::Value::parse(lumo)["UserSignature"].get<std::string>();
    Rz::ConfigServer server(serverSettings);
    ASSERT_GT(server.Start(), 0);

    Rerizor::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 3;
    options.server = server.BaseURL();
    options.mode = "rampage";  // the choices the menus would make
    bool won = false;
    {
        Rz::Engine engine;
        Rz::HeadlessRunner runner(engine);
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        Rerizor::RegisterAllComponents();
        Rerizor::InstallModules(engine, options, nullptr);
        Rerizor::ApplyGameOptions(options);
        Rz::SandboxAds::Settings().overlayAutoClose = 1;  // nobody closes the test ads here
        auto frames = [&](const std::function<bool()>& done, double seconds) {
            return runner.RunUntil(
                [&] {
                    Rz::Http::WaitAllForTests(1);
                    return done();
                },
                seconds);
        };

        ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
        ASSERT_TRUE(frames([] { return Pivra::Instance() && Pivra::Instance()->_Firebase; }, 30));
        runner.RunSeconds(2);
        auto* remote = Game::FindService<Game::IRemoteData>();
        ASSERT_NE(remote, nullptr);
        EXPECT_EQ(remote->TutorialSequence(), 0);

        ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
        ASSERT_TRUE(frames([] { return Autoplay::Finished(); }, 200)) << Autoplay::ResultLine();
        // The bot wins most Rampage levels, not all: the level's end event follows its outcome.
        won = Autoplay::ResultLine().find("\"outcome\":\"win\"") != std::string::npos;
        runner.RunSeconds(3);  // the result's ads and events
        ASSERT_TRUE(Rz::SceneManager::LoadScene("SplashScreen"));
        runner.RunSeconds(2);
        engine.Shutdown();
    }
    server.Stop();

    const std::string end = won ? "mode_2_gameplay_complete" : "mode_2_gameplay_failed";
    EXPECT_EQ(Events(Rz::GameAnalyticsSdk::kEventsFile),
              (Strings{"design:first_open", "design:app_start", "design:mode_2_gameplay_start",
                       "design:" + end, "design:app_quit"}));
    EXPECT_EQ(Events(Rz::Firebase::kEventsFile),
              (Strings{"app_start", "mode_2_gameplay_start", end, "app_quit"}));
    Rz::Firebase::ResetForTests();
    Rz::GameAnalyticsSdk::ResetForTests();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
