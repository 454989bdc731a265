// The AdMob and IronSource adapters: refusals, expiry, positions, metadata, and the bad input
// of unknown networks and empty ad-unit ids.

#include "project/AdsManager.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using Rz::LevelPlay::LevelPlaySdk;

// Drives the AdMob and IronSource adapters against the sandbox ad SDKs and checks what they log,
// hold and refuse. Most tests change the settings first and then start the mediation, because the
// adapters read network order, positions and ad units from there. Time passes only through the
// runner, so loads and time limits finish when a test runs seconds forward. The app-open placement
// is switched off for the whole fixture, so an app-open ad does not cover the screen in tests
// about other formats.
class AdapterTest : public Fixture {
  protected:
    AdapterTest() { SetPlacement(PlacementNames::AppOpen, false); }
};

// Two requests in a row must give one refusal and one load. The first request is still under way
// when the second arrives, since no time runs between them.
TEST_F(AdapterTest, SecondInterstitialRequestWhileLoadingIsRefused) {
    Pivra& p = StartReady();
    runner.RunSeconds(2);
    CloseAll();
    Pivra_AdMob& admob = *p.AdMob();
    // Dropping the held ad makes the adapter need a new one; otherwise the first request would not
    // start from an empty slot.
    admob.interstitialAd.reset();
    int loaded = 0;
    // The existing listeners are removed, so the counter is the only one to hear this load.
    admob.OnInterstitialLoadSuccessEvent.Clear();
    admob.OnInterstitialLoadSuccessEvent.Add([&] { ++loaded; });
    admob.RequestInterstitial();
    admob.RequestInterstitial();
    EXPECT_EQ(log.Count("AdMob: Cannot request Interstitial ad."), 1);
    runner.RunSeconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(admob.IsInterstitialAvailable());
}

// The adapter reads the time through the replaceable Now function, so the test ages the ad without
// waiting. A freshly loaded ad is available, and at 61 minutes, one past the hour, the same ad is
// not. Showing it then logs the refusal and opens no overlay.
TEST_F(AdapterTest, AppOpenExpiresAfterAnHour) {
    Pivra& p = StartReady();
    auto start = std::chrono::system_clock::now();
    Pivra_AdMob::Now = [&] { return start; };
    p.AdMob()->RequestAppOpen();
    runner.RunSeconds(1);
    EXPECT_TRUE(p.AdMob()->IsAppOpenAvailable());
    Pivra_AdMob::Now = [&] { return start + std::chrono::minutes(61); };
    EXPECT_FALSE(p.AdMob()->IsAppOpenAvailable());
    p.AdMob()->ShowAppOpen();
    EXPECT_TRUE(log.Contains("AdMob: App Open ad is not available."));
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
}

// With test mode on, the Google and Apple rows must end up with their platform's sample
// interstitial id, while Amazon keeps the authored "interstitial-unit". Each row gets a new
// adapter, so no ad units carry over from the row before.
TEST_F(AdapterTest, TestModeSwapsInSampleUnitsOnlyForGoogleAndApple) {
    struct Case {
        VornikGames::Shared::Platforms platform;
        std::string interstitial;
    } cases[] = {
        {VornikGames::Shared::Platforms::Google,
         Rz::GoogleMobileAds::AndroidSampleAdUnits().interstitial},
        {VornikGames::Shared::Platforms::Apple,
         Rz::GoogleMobileAds::IosSampleAdUnits().interstitial},
        {VornikGames::Shared::Platforms::Amazon, "interstitial-unit"},
    };
    // The Apple row needs a record of its own to replace, so it is given the Google one.
    Settings().AdmobIDs_Apple = Settings().AdmobIDs_Google;
    Settings().TestMode = true;
    for (const Case& c : cases) {
        Settings().Platform = c.platform;
        auto& admob = *Rz::GameObject::Create("AdMob").AddComponent<Pivra_AdMob>();
        admob.Initialize();
        ASSERT_TRUE(admob.adUnits);
        EXPECT_EQ(admob.adUnits->InterstitialId, c.interstitial);
    }
    // Without a record the adapter has no ad units even in test mode, and a later request is
    // refused with a log line instead of reading an empty record.
    Settings().AdmobIDs_Google.reset();
    Settings().Platform = VornikGames::Shared::Platforms::Google;
    auto& bare = *Rz::GameObject::Create("AdMob").AddComponent<Pivra_AdMob>();
    bare.Initialize();
    EXPECT_FALSE(bare.adUnits) << "no record: test mode has nothing to replace";
    bare.RequestInterstitial();
    EXPECT_TRUE(log.Contains("Cannot show AdMob Interstitial ad: AdUnit is empty"));
}

// Settings 0 and 8 lie outside the accepted positions and fall back to BottomLeft with a warning,
// while 1 and 7 map to Top and Center without one. The same adapter is initialised again for each
// row, so a new setting must replace the earlier position.
TEST_F(AdapterTest, MrecPositionFromTheSettings) {
    struct Case {
        int setting;
        Pivra_AdMob::AdPosition position;
        bool warns;
    } cases[] = {{0, Pivra_AdMob::AdPosition::BottomLeft, true},
                 {8, Pivra_AdMob::AdPosition::BottomLeft, true},
                 {7, Pivra_AdMob::AdPosition::Center, false},
                 {1, Pivra_AdMob::AdPosition::Top, false}};
    Pivra& p = StartReady();
    for (const Case& c : cases) {
        // Clearing the log keeps a warning from an earlier row from counting for this one.
        log.Clear();
        Settings().MRECPosition = static_cast<VornikGames::Pivra::MRECPositions>(c.setting);
        p.AdMob()->Initialize();
        runner.RunSeconds(0.5);
        EXPECT_EQ(p.AdMob()->mrecPosition, c.position) << c.setting;
        EXPECT_EQ(log.Contains("AdMob: MREC Position not set. Defaulting to Bottom."), c.warns);
    }
}

// Consent and audience are set before the adapter starts, because Initialize is what passes them
// to the SDK. Consent drives do_not_sell, which is its inverse, and the tracking flag; the child
// setting drives the content rating and the COPPA entries. The two rows flip both inputs together,
// so each entry is seen with both of its values.
TEST_F(AdapterTest, IronSourceMetadataFollowsConsentAndAudience) {
    struct Case {
        bool consent;
        bool child;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        // The SDK state is shared by the whole process, so each row starts from a reset to avoid
        // reading the previous row's metadata.
        LevelPlaySdk::ResetForTests();
        Rz::Prefs::SetInt("ConsentState", c.consent ? 1 : 0);
        Settings().ChildDirected = c.child;
        Rz::GameObject& go = Rz::GameObject::Create("Pivra");
        Pivra& p = *go.AddComponent<Pivra>();
        p.SetGDPRConsentState();
        auto* is = go.AddComponent<Pivra_IronSource>();
        is->Initialize("0a1b2c3d");
        const auto& m = LevelPlaySdk::MetaData();
        EXPECT_EQ(LevelPlaySdk::Consent(), c.consent);
        EXPECT_EQ(m.at("do_not_sell"), c.consent ? "false" : "true");
        EXPECT_EQ(m.at("setAdvertiserTrackingEnabled"), c.consent ? "true" : "false");
        EXPECT_EQ(m.at("AdMob_MaxContentRating"),
                  c.child ? "MAX_AD_CONTENT_RATING_G" : "MAX_AD_CONTENT_RATING_T");
        EXPECT_EQ(m.at("Pangle_COPPA"), c.child ? "1" : "0");
        EXPECT_EQ(m.at("Yandex_COPPA"), c.child ? "true" : "false");
        EXPECT_EQ(m.at("Meta_IS_CacheFlag"), "ALL");
        const auto& order = LevelPlaySdk::MetaDataOrder();
        auto pos = [&](const char* k) {
            return std::find(order.begin(), order.end(), k) - order.begin();
        };
        // A key that was never set gets the position one past the end. For a child audience
        // is_deviceid_optout must therefore be present and come before is_child_directed;
        // otherwise it must be absent or later.
        EXPECT_EQ(pos("is_deviceid_optout") < pos("is_child_directed"), c.child);
        Rz::Destroy(go);
        runner.RunFrames(2);
    }
}

// A banner position of 0 counts as not set: the adapter warns and still shows the banner, at
// anchor 0.
TEST_F(AdapterTest, IronSourceBannerPositionNotSetDefaultsToTop) {
    Settings().BannerPosition = static_cast<VornikGames::Pivra::BannerPositions>(0);
    Pivra& p = StartReady({Networks::MEDIATION, Networks::ADMOB});
    runner.RunSeconds(2);
    EXPECT_TRUE(log.Contains("IronSource Banner Position not set. Defaulting to Top Center."));
    ASSERT_FALSE(Rz::SandboxAds::Banners().empty());
    EXPECT_EQ(Rz::SandboxAds::Banners().front()->anchor, 0);
    EXPECT_TRUE(p.IsBannerShowing());
}

// An empty unit id makes the adapter refuse the load without raising a failure event, so the walk
// over the networks learns nothing until its own time limit runs out. With the 30 second limit,
// the first checks come after about 29 seconds and the next after about 31, when the silence has
// turned into one counted retry.
TEST_F(AdapterTest, EmptyAdUnitsRefuseLoadsAndTheWalkWaitsForTheLoadTimeLimit) {
    Settings().AdmobIDs_Google->AdUnits = {};
    Pivra& p = StartReady({Networks::ADMOB});
    runner.RunSeconds(Pivra::LoadTimeout - 1);
    EXPECT_EQ(log.Count("Cannot show AdMob Interstitial ad: AdUnit is empty"), 1);
    EXPECT_EQ(log.Count("Cannot show AdMob Rewarded ad: AdUnit is empty"), 1);
    EXPECT_EQ(p.interstitialRetryAttempt, 0) << "no failure is reported, so no retry yet";
    runner.RunSeconds(2);
    EXPECT_TRUE(log.Contains("ADMOB Interstitial load did not answer within 30 s"));
    EXPECT_EQ(p.interstitialRetryAttempt, 1) << "the silent load counts as a failure";
    p.ShowMRECBanner(0);
    EXPECT_TRUE(log.Contains("Cannot show AdMob MREC ad: AdUnit is empty"));
    p.ShowInterstitial("LevelComplete", 0);
    EXPECT_TRUE(log.Contains("Interstitial Ad Failed to show: No Fill !"));
}

// The value 7 stands first in the priority list and matches no network. Each load walk stops there
// with one warning and never reaches AdMob behind it, and even after 120 seconds the count is
// still one, so this ending is not retried.
TEST_F(AdapterTest, UnknownNetworkValuesEndEachWalkWithAWarning) {
    Pivra& p = StartReady({static_cast<Networks>(7), Networks::ADMOB});
    runner.RunSeconds(120);
    for (const char* line :
         {"Invalid network value (7) for Interstitial ad.",
          "Invalid network value (7) for rewarded ad.", "Invalid network value (7) for banner.",
          "Invalid network value (7) for MREC banner."})
        EXPECT_EQ(log.Count(line), 1) << line;
    p.ShowInterstitial("LevelComplete", 0);
    p.ShowRewardedVideo("FreeCoins", 0);
    p.ShowAppOpen(0, true);
    // Letter case tells the messages apart: loading an interstitial logs "Interstitial ad",
    // showing one logs "interstitial ad". This count therefore covers the show alone.
    EXPECT_EQ(log.Count("Invalid network value (7) for interstitial ad."), 1);
    EXPECT_EQ(log.Count("Invalid network value (7) for App Open ad."), 2)
        << "request at ready, then the show";
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
}

// Bad server data must not stop the start. The first config names an unknown platform; the second
// matches but lists one unknown network, and that drops the whole server list. The priority stays
// ADMOB, MEDIATION instead of shrinking to ADMOB alone.
TEST_F(AdapterTest, UnknownServerPlatformAndNamesStartWithTheAuthoredList) {
    VornikGames::Shared::AdConfig bad;
    bad.Platform = "Blackberry";
    VornikGames::Shared::AdConfig names;
    names.Platform = "Google";
    names.ConfigData = VornikGames::Shared::ConfigData{};
    names.ConfigData->NetworkPriority = "[\"ADMOB\", \"UNITY\"]";
    Pivra& p = MakePivra();
    p.Initialize(std::vector<VornikGames::Shared::AdConfig>{bad, names}, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 5)) << log.Dump();
    EXPECT_EQ(Settings().NetworkPriority,
              (std::vector<Networks>{Networks::ADMOB, Networks::MEDIATION}));
    EXPECT_TRUE(log.Contains("unknown network \"UNITY\""));
}

}  // namespace
}  // namespace MediationTest
