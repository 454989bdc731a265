// The whole start against the local project-configuration server on loopback: the project
// record switches ads on and lists both networks; consent settles, both networks report, the
// first-start app-open shows, and an interstitial asked for through the ad facade at
// "LevelComplete" is shown.

#include "core/SaveData.h"
#include "mediation/MediationRegistration.h"
#include "project/AdsManager.h"
#include "project/Lumo_Initializer.h"
#include "tests/mediation/MediationTestSupport.h"
#include "tools/config_server/ConfigServer.h"

namespace MediationTest {
namespace {

// Runs the whole start from Lumo_Initializer against a ConfigServer living in the test process,
// which serves kRecord as the project record. The fixture empties the local mediation key and
// AdMob ids, so the values the run ends up with have to come from that record; its NetworkPriority
// is itself a string holding a JSON array, hence the escaped quotes. Server and LumoSettings share
// one signature and the core URL is pointed at the server before any component starts. One test
// follows the log from consent to an interstitial, the other starts with no Pivra in the scene.
constexpr const char* kRecord = R"({
    "ProjectConfig": {"IsTestAdsEnabled": false, "IsShowAdsEnabled": true,
                      "IsShowCrossPromoEnabled": false, "IsLogsEnabled": true},
    "AdPlacements": [{"IsEnabled": true, "PlacementName": "AppOpen"},
                     {"IsEnabled": true, "PlacementName": "LevelComplete"},
                     {"IsEnabled": true, "PlacementName": "Banner"}],
    "AdConfigs": [{"Platform": "Google",
                   "ConfigData": {"AdTimer": 5, "NetworkPriority": "[\"ADMOB\", \"MEDIATION\"]",
                                  "BannerSize": 4, "BannerPosition": 2, "MRECPosition": 4},
                   "AdIds": {"ISKey": "1a2b3c4d", "AdmobAppId": "ca-app-pub-2~2",
                             "AdmobAppOpenid": "ao", "AdmobBannerId": "bn", "AdmobMrecid": "mr",
                             "AdmobInterstitialid": "in", "AdmobRewardedid": "rw"}}],
    "CampaignsData": []
})";

class HeadlessStartTest : public Fixture {
  protected:
    HeadlessStartTest() {
        RegisterMediationComponents();
        // With these left as the base fixture fills them, the check on MED_KEY could not tell a
        // server value from a local one.
        Settings().MEDKEY_Google.clear();
        Settings().AdmobIDs_Google.reset();
        auto& lumo = LumoSettings::Instance();
        lumo.ProjectID = 4711;
        lumo.UserSignature = "rz-test-signature-0123456789abcdef012345";
        lumo.EnableAdvertisements = false;  // until the server switches ads on
        Rz::ConfigServerSettings settings;
        settings.signature = lumo.UserSignature;
        settings.recordJson = kRecord;
        server = std::make_unique<Rz::ConfigServer>(settings);
        EXPECT_GT(server->Start(), 0);
        SharedUtils::SetCoreUrl(server->BaseURL());
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->FirstModePlayed = true;
    }
    ~HeadlessStartTest() override {
        // This body runs before the base fixture's destructor, so the server is stopped and the
        // save data released ahead of the engine's shutdown.
        server->Stop();
        SaveData::Instance.reset();
    }
    // Polls the condition between single frames with a limit in real seconds, because the server's
    // answer does not follow the engine's fixed step of 1/60 s. The condition is tested before the
    // clock, so one that already holds succeeds without running a frame; false means the time ran
    // out.
    bool RunUntilWall(const std::function<bool()>& done, double wallSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runner.RunFrames(1);
        }
        return true;
    }
    std::unique_ptr<Rz::ConfigServer> server;
};

TEST_F(HeadlessStartTest, ServerRecordToAppOpenToLevelCompleteInterstitial) {
    // Made before the initializer so that the reference stays on the instance the start uses; the
    // second test leaves this step out.
    Pivra& p = MakePivra();
    Rz::GameObject::Create("Lumo_Initializer").AddComponent<Lumo_Initializer>();
    ASSERT_TRUE(RunUntilWall([] { return Rz::SandboxAds::ActiveOverlay() != nullptr; }))
        << log.Dump();
    EXPECT_EQ(OverlayFormat(), "App Open");
    EXPECT_EQ(server->ProjectRequests(), 1);

    // Each search begins at the previous hit, so the comparisons below check the order of the
    // lines as well as their presence.
    int consent = log.Find("Privacy consent has been initialized current status is: 1");
    int override = log.Find("Overriding data from server !", consent);
    int all = log.Find("Pivra: All (2) netowrks have been initialized successfully !", override);
    int appOpen = log.Find("Showing App Open for network: ADMOB", all);
    EXPECT_GE(consent, 0);
    EXPECT_GT(override, consent);
    EXPECT_GT(all, override) << log.Dump();
    EXPECT_GT(appOpen, all);
    EXPECT_EQ(p.maxNetworks, 2);
    EXPECT_EQ(p.MED_KEY, "1a2b3c4d") << "the key came from the server";
    // The app-open has to go first: the interstitial asked for below must become the active
    // overlay.
    Rz::SandboxAds::CloseActiveOverlay();
    runner.RunSeconds(3);  // everything loads once the app-open has closed

    AdsManager::ShowAds(PlacementNames::LevelComplete);
    EXPECT_EQ(OverlayFormat(), "Interstitial");
    EXPECT_EQ(OverlayNetwork(), "AdMob");
    EXPECT_GT(
        log.Find("Show Advertisement Called ----------> Placement Name : LevelComplete", appOpen),
        appOpen);
    EXPECT_TRUE(log.Contains("Showing Interstitial for network: ADMOB"));
    Rz::SandboxAds::CloseActiveOverlay();
}

TEST_F(HeadlessStartTest, WithoutAnAuthoredMediationObjectOneIsMadeForTheServerData) {
    SetPlacement(PlacementNames::AppOpen, false);
    Rz::GameObject::Create("Lumo_Initializer").AddComponent<Lumo_Initializer>();
    ASSERT_TRUE(RunUntilWall([] {
        // The instance is tested first because none exists until the start creates it.
        return Pivra::Instance() && Pivra::Instance()->IsInitialized();
    })) << log.Dump();
    EXPECT_EQ(log.Count("Initializing Pivra plugin !"), 1);
}

}  // namespace
}  // namespace MediationTest
