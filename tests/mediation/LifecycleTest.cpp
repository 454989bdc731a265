// Start-up of the mediation: consent first, then keys, networks side by side, the exact
// network count, the app-open loader and the first-start app-open flow.

#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using VornikGames::Shared::AdConfig;
using VornikGames::Shared::AdIds;
using VornikGames::Shared::ConfigData;

// Takes Pivra from Initialize through consent and network start to the app-open flows, checking
// state, overlays and the order of log lines. GoogleConfig builds the server's side of that: its
// "srv-" ad units differ from the fixture's "-unit" ones, so a test can tell which source won, and
// the priority is passed as the text of a JSON array, with names or numbers as entries. Tests that
// are not about the app-open switch its placement off, because otherwise the first ad covers the
// screen and holds back the other requests. Server data goes in through Initialize before frames
// run; StartReady is the path without it.
AdConfig GoogleConfig(const std::string& priority, std::optional<std::string> isKey = "0a1b2c3d") {
    AdConfig c;
    c.Platform = "Google";
    ConfigData d;
    d.NetworkPriority = priority;
    d.BannerPosition = 2;
    d.MRECPosition = 4;
    d.AdTimer = 7;
    c.ConfigData = d;
    AdIds ids;
    ids.ISKey = isKey;
    ids.AdmobAppId = "ca-app-pub-1111111111111111~1111111111";
    ids.AdmobAppOpenid = "srv-appopen";
    ids.AdmobBannerId = "srv-banner";
    ids.AdmobMrecid = "srv-mrec";
    ids.AdmobInterstitialid = "srv-interstitial";
    ids.AdmobRewardedid = "srv-rewarded";
    c.AdIds = ids;
    return c;
}

class LifecycleTest : public Fixture {};

TEST_F(LifecycleTest, StartsInOrderAndCountsBothNetworks) {
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = StartReady();
    EXPECT_EQ(p.maxNetworks, 2);
    EXPECT_EQ(p.networkCounter, 2);
    int consent = log.Find("Privacy consent has been initialized current status is: 1");
    // These searches all start at the top of the log, so the comparisons below order the first
    // occurrence of each line.
    int mediation = log.Find("Initializing Mediation !");
    int all = log.Find("Pivra: All (2) netowrks have been initialized successfully !");
    ASSERT_GE(consent, 0) << log.Dump();
    EXPECT_GT(mediation, consent);
    EXPECT_GT(all, mediation);
    EXPECT_TRUE(log.Contains("AdMob Network Initialized !"));
    EXPECT_TRUE(log.Contains("IronSource Network Initialized !"));
    EXPECT_TRUE(log.Contains("No data present on server. Reverting to default settings !"));
    EXPECT_TRUE(log.Contains("Platform is Android. AppTracking behavior is not needed !"));
    // The key is a credential: the line that announces it never carries it.
    EXPECT_EQ(log.Count("0a1b2c3d"), 0);
    ASSERT_TRUE(p.appOpenLoader);
    // rfind with position 0 is a test for the beginning of the name; whatever follows the prefix
    // is accepted.
    EXPECT_EQ(p.appOpenLoader->Name().rfind("AppOpenLoader (Landscape)", 0), 0u);
    EXPECT_FALSE(p.appOpenLoader->ActiveSelf());
    EXPECT_EQ(p.appOpenLoader->GetTransform().Parent(), &p.GetTransform());
}

TEST_F(LifecycleTest, NetworksInitializeEventRaisedOnceAtTheExactCount) {
    int raised = 0;
    // The event is static, so the handler can be added before a Pivra exists and misses nothing of
    // the start.
    Pivra::OnNetworksInitializeEvent.Add([&] { ++raised; });
    Pivra& p = StartReady();
    EXPECT_EQ(raised, 1);
    // Both networks have reported by now, which makes this report number three against a maximum
    // of 2. Neither the event nor its log line may come a second time.
    p.NetworkInitialized();  // a stray third report changes nothing
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log.Count("netowrks have been initialized successfully"), 1);
}

TEST_F(LifecycleTest, MaxNetworksIsCountedBeforeServerData) {
    SetPlacement(PlacementNames::AppOpen, false);
    Settings().NetworkPriority = {Networks::ADMOB, Networks::MEDIATION};
    Pivra& p = MakePivra();
    p.Initialize(std::vector<AdConfig>{GoogleConfig("[\"MEDIATION\"]")}, std::nullopt);
    // Read straight after Initialize, before a frame has run: the two local entries give 2,
    // although the server's list names a single network. That list replaces the priority later,
    // yet the start still completes against the count of 2.
    EXPECT_EQ(p.maxNetworks, 2);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 10)) << log.Dump();
    EXPECT_TRUE(log.Contains("Overriding data from server !"));
    EXPECT_EQ(Settings().NetworkPriority, std::vector<Networks>{Networks::MEDIATION});
    EXPECT_EQ(Settings().AdmobIDs_Google->AdUnits.InterstitialId, "srv-interstitial");
}

TEST_F(LifecycleTest, TooManyCountedNetworksOrNoKeyLeavesTheLibraryStarting) {
    // Three ways for a start to begin and not complete. In the first the repeated ADMOB makes
    // three entries out of two networks, so a count of 3 is not reached; the second has no
    // mediation key; the third has an empty priority list.
    struct Case {
        std::vector<Networks> priority;
        std::string key;
    } cases[] = {
        {{Networks::ADMOB, Networks::MEDIATION, Networks::ADMOB}, "0a1b2c3d"},
        {{Networks::ADMOB, Networks::MEDIATION}, ""},
        {{}, "0a1b2c3d"},
    };
    for (const Case& c : cases) {
        Settings().NetworkPriority = c.priority;
        Settings().MEDKEY_Google = c.key;
        Rz::GameObject& go = Rz::GameObject::Create("Pivra");
        Pivra& p = *go.AddComponent<Pivra>();
        p.Initialize(std::nullopt, std::nullopt);
        // Nothing signals a start that stays unfinished, so the test gives it 5 s, ample for a
        // normal one, and then checks that it is still not ready.
        runner.RunSeconds(5);
        EXPECT_TRUE(p.isInitiated);
        EXPECT_FALSE(p.IsInitialized());
        EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
        // The log is not cleared between the cases, so this line is looked for only in the case
        // that has to write it.
        if (c.key.empty()) {
            EXPECT_TRUE(log.Contains("Mediation key is empty. Aborting initialization !"));
        }
        Rz::Destroy(go);
        runner.RunFrames(2);
        Rz::LevelPlay::LevelPlaySdk::ResetForTests();
        Rz::GoogleMobileAds::MobileAds::ResetForTests();
        Rz::Consent::ConsentPlatform::ResetForTests();
        Pivra_PrivacyConsent::OnInitialized.Clear();
        Pivra_InMobiChoice::OnInitialized.Clear();
    }
}

TEST_F(LifecycleTest, SecondInitializeBeforeConsentEndsUsesTheNewestListsOnce) {
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = MakePivra();
    p.Initialize(std::vector<AdConfig>{GoogleConfig("[0]")}, std::nullopt);
    // No frame runs between the two calls, so consent is still pending. The second call must reuse
    // the consent component and replace the list: a final priority of 2 entries can only come from
    // this one, as "[0]" holds one.
    p.Initialize(std::vector<AdConfig>{GoogleConfig("[\"ADMOB\",\"MEDIATION\"]")}, std::nullopt);
    EXPECT_EQ(p.GetGameObject().GetComponents<Pivra_PrivacyConsent>().size(), 1u);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 10)) << log.Dump();
    EXPECT_EQ(log.Count("Initializing Mediation !"), 1);
    EXPECT_EQ(Settings().NetworkPriority.size(), 2u);
}

TEST_F(LifecycleTest, InitializeAfterStartOnlyReplacesTheLists) {
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = StartReady();
    // Taken after the start, so that a component added by the late Initialize shows up as a
    // different count.
    auto components = p.GetGameObject().Components().size();
    // A configuration that would be noticed if it were applied: one priority entry instead of two,
    // and an empty key. Only the stored lists may change.
    p.Initialize(std::vector<AdConfig>{GoogleConfig("[1]", "")},
                 std::vector<VornikGames::Shared::CampaignData>{{}});
    runner.RunSeconds(2);
    ASSERT_TRUE(p.adConfigs);
    EXPECT_EQ(p.adConfigs->size(), 1u);
    ASSERT_TRUE(p.campaignsData);
    EXPECT_EQ(p.GetGameObject().Components().size(), components);
    EXPECT_EQ(Settings().NetworkPriority.size(), 2u) << "the new configuration is not applied";
    EXPECT_TRUE(p.IsInitialized());
    EXPECT_EQ(log.Count("Initializing Mediation !"), 1);
}

TEST_F(LifecycleTest, TestModeUsesTestKeysAndSampleAdUnits) {
    // Both switches are set before Initialize, since the keys and ad units are chosen during the
    // start.
    SharedUtils::TestAds = true;
    Settings().TestSuite = true;
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = MakePivra();
    p.Initialize(std::vector<AdConfig>{GoogleConfig("[0,1]")}, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 10));
    // The server configuration carries a key of its own, so this shows that test mode takes
    // precedence over server data. The same holds for the ad units below, where "srv-interstitial"
    // must give way to the sample unit.
    EXPECT_EQ(p.MED_KEY, Pivra::TestMediationKeyOther);
    EXPECT_TRUE(Settings().Validation);
    EXPECT_EQ(Rz::LevelPlay::LevelPlaySdk::MetaData().at("is_test_suite"), "enable");
    EXPECT_TRUE(Rz::LevelPlay::LevelPlaySdk::IntegrationValidated());
    EXPECT_TRUE(Rz::LevelPlay::LevelPlaySdk::TestSuiteLaunched());
    EXPECT_EQ(p.AdMob()->adUnits->InterstitialId,
              Rz::GoogleMobileAds::AndroidSampleAdUnits().interstitial);
    // The MREC takes the banner's sample unit.
    EXPECT_EQ(p.AdMob()->adUnits->MrecId, Rz::GoogleMobileAds::AndroidSampleAdUnits().banner);
}

TEST_F(LifecycleTest, FirstStartAppOpenFlowShowsAppOpenThenRequestsEverything) {
    Pivra& p = StartReady();
    ASSERT_TRUE(runner.RunUntil([] { return Rz::SandboxAds::ActiveOverlay() != nullptr; }, 5))
        << log.Dump();
    EXPECT_EQ(OverlayFormat(), "App Open");
    EXPECT_TRUE(p.appOpenShownAtfirstStart);
    EXPECT_TRUE(p.appOpenLoader->ActiveSelf()) << "the loader covers the screen during the ad";
    EXPECT_TRUE(p.firstStart) << "the formats are requested once the app-open closes";
    EXPECT_TRUE(p.pauseBackgroundAds);
    int closed = 0;
    Pivra::OnAppOpenClosedEvent.Add([&] { ++closed; });  // dropped: each show replaces the list
    Rz::SandboxAds::CloseActiveOverlay();
    runner.RunFrames(1);  // the close reaches the app on the next frame
    EXPECT_FALSE(p.firstStart);
    EXPECT_FALSE(p.appOpenLoader->ActiveSelf());
    EXPECT_TRUE(log.Contains("ADMOB App Open Ad Closed !"));
    EXPECT_TRUE(log.Contains("Requesting interstitial for network: ADMOB"));
    EXPECT_TRUE(log.Contains("Requesting rewarded for network: ADMOB"));
    // Just past the 2 s for which background ads stay paused after a close; a shorter run would
    // still find the pause on.
    runner.RunSeconds(2.1);
    EXPECT_FALSE(p.pauseBackgroundAds);
    // Time for the next app-open to load and, if the first-start flow were still active, to show
    // itself.
    runner.RunSeconds(2);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr) << "a later app-open is only kept";
    EXPECT_TRUE(p.IsAppOpenAvailable(0));
}

TEST_F(LifecycleTest, AppOpenPlacementOffRequestsEverythingAtOnce) {
    SetPlacement(PlacementNames::AppOpen, false);
    // Compare the app-open flow above, where firstStart stays true until the ad closes: with the
    // placement off it is already false once the networks are ready.
    Pivra& p = StartReady();
    EXPECT_FALSE(p.firstStart);
    EXPECT_TRUE(log.Contains("Requesting interstitial for network: ADMOB"));
    // Long enough for an app-open to have appeared and for the interstitial load to answer, so
    // both checks below mean something.
    runner.RunSeconds(3);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_TRUE(p.IsInterstitialAvailable(0));
}

TEST_F(LifecycleTest, FirstSceneChangeEndsTheFirstStartChance) {
    Pivra& p = StartReady();
    // The app-open request of the first start is under way when the scene changes.
    Rz::SceneManager::ActiveSceneChanged().Raise({"First", 0}, {"Second", 1});
    // True although no ad was shown: the flag marks the first-start chance as used up, which keeps
    // the request under way from showing when it answers.
    EXPECT_TRUE(p.appOpenShownAtfirstStart);
    EXPECT_FALSE(p.firstStart);
    // Lets that pending request answer; its ad must not come up over the new scene.
    runner.RunSeconds(3);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_EQ(log.Count("First App Open ad disabled due to scene change event."), 1);
    // A second change finds the chance already gone and must not log the line again.
    Rz::SceneManager::ActiveSceneChanged().Raise({"Second", 1}, {"Third", 2});
    EXPECT_EQ(log.Count("First App Open ad disabled due to scene change event."), 1);
}

TEST_F(LifecycleTest, ForegroundShowsAnAppOpenAfterHalfASecond) {
    Pivra& p = StartReady();
    ASSERT_TRUE(runner.RunUntil([] { return Rz::SandboxAds::ActiveOverlay() != nullptr; }, 5));
    Rz::SandboxAds::CloseActiveOverlay();
    runner.RunSeconds(3);  // pause released, next app-open loaded
    ASSERT_TRUE(p.IsAppOpenAvailable(0));
    p.OnAppStateChange(1);
    // The loader covers the screen at once, while the ad itself waits for the delay.
    EXPECT_TRUE(p.appOpenLoader->ActiveSelf());
    // The two runs bracket the half second: nothing at 0.4 s, the ad by 0.6 s.
    runner.RunSeconds(0.4);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
    runner.RunSeconds(0.2);
    EXPECT_EQ(OverlayFormat(), "App Open");
    Rz::SandboxAds::CloseActiveOverlay();
    p.OnAppStateChange(1);  // paused for 2 s after the close: nothing
    runner.RunSeconds(1);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
}

TEST_F(LifecycleTest, ConsentStateFollowsTheStoredValue) {
    Pivra& p = MakePivra();
    struct Case {
        std::optional<int> stored;
        bool expected;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    // A missing value counts as consent given, and of the stored values tried only 1 does; 2 is
    // refused just like 0.
    for (const Case& c : cases) {
        // Deleted in each round so that the case without a stored value really finds none,
        // wherever it stands in the list.
        Rz::Prefs::DeleteKey("ConsentState");
        if (c.stored) Rz::Prefs::SetInt("ConsentState", *c.stored);
        // Called directly, with no Initialize before it, so the result depends on the stored value
        // and not on a consent flow.
        p.SetGDPRConsentState();
        EXPECT_EQ(p.ConsentState, c.expected);
    }
}

}  // namespace
}  // namespace MediationTest
