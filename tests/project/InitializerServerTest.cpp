// The project request against the local project-configuration server on loopback.

#include "platform/services/Device.h"
#include "tests/project/InitializerTestSupport.h"
#include "tools/config_server/ConfigServer.h"

namespace {

using VornikGames::Shared::PlacementNames;

// The keys vary in case on purpose and must still match. "levelcomplete" is a value, not a key,
// and its case does matter: the first test expects it to fall back to MainMenu.
constexpr const char* kMixedCaseRecord = R"({
    "projectCONFIG": {"isTestAdsEnabled": false, "ISSHOWADSENABLED": true,
                      "isShowCrossPromoEnabled": true, "islogsenabled": false},
    "adplacements": [{"isEnabled": false, "placementName": "Banner"},
                     {"IsEnabled": true, "PlacementName": "levelcomplete"},
                     {"IsEnabled": true, "PlacementName": "LevelFailed"}],
    "AdConfigs": [{"Platform": "Google", "ConfigData": {"AdTimer": 5, "MRECPosition": 6},
                   "AdIds": {"ISKey": "k"}}],
    "campaignsData": [{"ProjectId": 8, "ProjectName": "Other", "DownloadURL": "d",
                       "VideoURL": "v"}],
    "unknownKey": 1
})";

// Adds a running configuration server to the base fixture and points the core URL at it. The
// server expects the same signature that the settings send, so a plain attempt succeeds unless a
// test changes the mode, the record or the signature first.
class InitializerServerTest : public ProjectTest::InitializerTest {
  protected:
    InitializerServerTest() {
        Rz::ConfigServerSettings settings;
        // The base constructor has already installed the test settings, so the signature is there
        // to read.
        settings.signature = LumoSettings::GetSignature();
        settings.recordJson = kMixedCaseRecord;
        server = std::make_unique<Rz::ConfigServer>(settings);
        EXPECT_GT(server->Start(), 0);
        SharedUtils::SetCoreUrl(server->BaseURL());
    }
    // Runs before the base class members are destroyed, so the server has stopped by the time the
    // engine goes.
    ~InitializerServerTest() override { server->Stop(); }

    // Runs one attempt to its end: the mediation was called once more.
    bool RunAttempt() {
        // Comparing with the count from before, not with a fixed number, lets a test call this
        // more than once.
        const size_t before = mediation.size();
        return RunUntil([&] { return mediation.size() > before; });
    }

    std::unique_ptr<Rz::ConfigServer> server;
};

// Follows one successful fetch from the query sent, through the settings it overrides, to the
// lists passed to the mediation.
TEST_F(InitializerServerTest, AFetchFillsTheRecordAndOverridesSwitchesAndPlacements) {
    // The space, `&` and `=` would break up an unencoded query: `x=1` would arrive as a parameter
    // of its own and the version would be cut at "beta".
    Rz::Device::SetAppVersion("1.0 beta&x=1");
    auto& init = MakeInitializer();
    ASSERT_TRUE(RunAttempt());
    EXPECT_EQ(server->ProjectRequests(), 1);
    // Each query value arrives whole: it was encoded.
    EXPECT_EQ(server->LastProjectQuery(), "4711,Google,1.0 beta&x=1");
    EXPECT_TRUE(log.Contains(
        "Lumo: Project record fetched from server for Project ID: 4711 - Platform: Google"));

    auto& s = LumoSettings::Instance();
    EXPECT_FALSE(s.EnableTestAds);
    EXPECT_TRUE(s.EnableAdvertisements);
    EXPECT_TRUE(s.EnableCrossPromo);
    // The fixture starts with logs on, so false here can only have come from the record.
    // SharedUtils keeps a switch of its own that must follow.
    EXPECT_FALSE(s.EnableLogs);
    EXPECT_FALSE(SharedUtils::EnableLogs);
    // Server order; a name that is not an exact member becomes MainMenu.
    ASSERT_EQ(s.AdPlacement.size(), 3u);
    EXPECT_EQ(s.AdPlacement[0].PlacementName, PlacementNames::Banner);
    EXPECT_FALSE(s.AdPlacement[0].Use);
    EXPECT_EQ(s.AdPlacement[1].PlacementName, PlacementNames::MainMenu);
    EXPECT_TRUE(s.AdPlacement[1].Use);
    EXPECT_EQ(s.AdPlacement[2].PlacementName, PlacementNames::LevelFailed);

    ASSERT_EQ(mediation.size(), 1u);
    ASSERT_TRUE(mediation[0].configs);
    EXPECT_EQ((*mediation[0].configs)[0].AdIds->ISKey.value_or(""), "k");
    ASSERT_TRUE(mediation[0].campaigns);
    EXPECT_EQ((*mediation[0].campaigns)[0].ProjectId, 8);
    ASSERT_TRUE(init.project.ProjectConfig);

    // No retry after a success.
    runner.RunSeconds(25);
    // The 25 seconds run past the 20 second retry delay, so a wrongly scheduled second request
    // would have been counted by now.
    EXPECT_EQ(init.requestsSent, 1);
    // The signature is sent with the request but must not appear in any log line.
    EXPECT_FALSE(log.Contains(LumoSettings::GetSignature()));
}

// Each case breaks the server in one way, waits for the logged failure, then repairs the server
// and expects the retry to succeed. A new case needs only a set-up step and a piece of the
// expected error text.
TEST_F(InitializerServerTest, EveryFailureLogsAndIsRetriedTwentySecondsLater) {
    struct Case {
        const char* name;
        std::function<void(Rz::ConfigServer&)> setUp;
        const char* errorText;
    };
    const std::vector<Case> cases = {
        {"404", [](Rz::ConfigServer& s) { s.SetMode(Rz::ConfigServerMode::Status, 404); }, "404"},
        {"500", [](Rz::ConfigServer& s) { s.SetMode(Rz::ConfigServerMode::Status, 500); }, "500"},
        {"garbage", [](Rz::ConfigServer& s) { s.SetMode(Rz::ConfigServerMode::Garbage); },
         "Data processing error: the answer is not a project record"},
        {"no ProjectConfig",
         [](Rz::ConfigServer& s) { s.SetRecordJson(R"({"AdPlacements": []})"); },
         "Data processing error: the answer has no ProjectConfig"},
        {"wrong signature", [](Rz::ConfigServer& s) { s.SetSignature("another-one"); }, "401"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rz::Engine fresh;  // a new engine per case: its own clock and objects
        Rz::HeadlessRunner run(fresh);
        // The fixture registered the fake with its own engine only, so each fresh engine needs its
        // own registration.
        Game::GameServices::Of(fresh).ProvideUnowned<Game::IMediationService>(fake);
        // The server outlives the cases, so mode, record and signature are all reset before the
        // case applies its fault. Otherwise the fault of an earlier case could leak into this one.
        server->SetNormal();
        server->SetRecordJson(kMixedCaseRecord);
        server->SetSignature(LumoSettings::GetSignature());
        c.setUp(*server);
        // `mediation` refers to the fake's list, which all cases share, so the counts of 1 and 2
        // below hold only after clearing it.
        mediation.clear();
        log.Clear();
        auto& init = *Rz::GameObject::Create("Init").AddComponent<Lumo_Initializer>();
        auto until = [&](const std::function<bool()>& done) {
            // The fixture's RunUntil would step the wrong engine. This one steps the fresh one and
            // gives up after a number of frames, not after a time.
            for (int i = 0; i < 100000 && !done(); ++i)
                run.RunFrames(1);
            return done();
        };
        ASSERT_TRUE(until([&] { return mediation.size() == 1; }));
        // Taken as soon as the mediation call is seen, so it can be late by up to a frame. That is
        // why the retry time below is allowed two steps of error.
        const double failedAt = Rz::Time::RealTime();
        const int line = log.Find("Lumo: Failed to fetch project data from server: ");
        ASSERT_GE(line, 0);
        EXPECT_NE(log.Lines()[line].text.find(c.errorText), std::string::npos)
            << log.Lines()[line].text;
        EXPECT_EQ(log.Lines()[line].level, Rz::LogLevel::Error);
        // The mediation starts with the lists of the empty record.
        EXPECT_FALSE(mediation[0].configs);
        EXPECT_FALSE(mediation[0].campaigns);
        EXPECT_FALSE(init.project.ProjectConfig);

        // The server recovers; the retry 20 s later succeeds and feeds the mediation again.
        server->SetNormal();
        server->SetRecordJson(kMixedCaseRecord);
        server->SetSignature(LumoSettings::GetSignature());
        // The request count rises before the answer is in, so the test waits for the send to check
        // its time, then separately for the second mediation call.
        ASSERT_TRUE(until([&] { return init.requestsSent == 2; }));
        EXPECT_NEAR(init.lastRequestRealTime - failedAt, 20.0, 2 * run.Step());
        ASSERT_TRUE(until([&] { return mediation.size() == 2; }));
        EXPECT_TRUE(mediation[1].configs);
        EXPECT_FALSE(log.Contains(LumoSettings::GetSignature()));
        Rz::Destroy(init.GetGameObject());
        run.RunFrames(1);
    }
}

// An empty list counts as nothing to apply, not as an order to clear: the fixture's two placements
// stay, with Banner second. The three missing or empty lists are logged, but the fetch still
// counts as a success and is not retried.
TEST_F(InitializerServerTest, AnEmptyPlacementListKeepsTheLocalOne) {
    server->SetRecordJson(R"({"ProjectConfig": {"IsShowAdsEnabled": true, "IsLogsEnabled": true},
                              "AdPlacements": []})");
    auto& init = MakeInitializer();
    ASSERT_TRUE(RunAttempt());
    auto& s = LumoSettings::Instance();
    ASSERT_EQ(s.AdPlacement.size(), 2u);
    EXPECT_EQ(s.AdPlacement[1].PlacementName, PlacementNames::Banner);
    EXPECT_TRUE(
        log.Contains("Lumo: No ad placements found for project id: 4711 and platform: Google"));
    EXPECT_TRUE(
        log.Contains("Lumo: No ad configs found for project id: 4711 and platform: Google"));
    EXPECT_TRUE(log.Contains("Lumo: No campaigns found for project id: 4711 and platform: Google"));
    EXPECT_FALSE(log.Contains("Failed to fetch"));
    // Missing lists reach the mediation as absent.
    EXPECT_FALSE(mediation[0].configs);
    EXPECT_FALSE(mediation[0].campaigns);
    EXPECT_EQ(init.requestsSent, 1);
}

TEST_F(InitializerServerTest, AppOpenEventsRaiseOnInitComplete) {
    // References, because the lists are still empty here and fill only when the attempt
    // subscribes.
    auto& failed = fake.appOpenFailed;
    auto& closed = fake.appOpenClosed;
    auto& init = MakeInitializer();
    int raised = 0;
    init.OnInitComplete.AddListener([&] { ++raised; });
    ASSERT_TRUE(RunAttempt());
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    failed[0]();
    closed[0]();
    // The two handlers are called by hand, and each one raises the event once.
    EXPECT_EQ(raised, 2);
}

}  // namespace
