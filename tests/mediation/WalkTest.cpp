// The network priority walk: which network serves each format for each order of the list,
// failures walking on, misses retried with growing delays, shows that find nothing.

#include "project/AdsManager.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

enum class Format { AppOpen, Interstitial, Rewarded, Banner, Mrec };

// One row of the table: a list order, a format and two expectations. An empty servedBy is compared
// like any other name, so such a row passes only when nothing was served, while an empty line
// skips the log check.
struct WalkCase {
    const char* name;
    std::vector<Networks> priority;
    Format format;
    const char* servedBy;  // sandbox network name, "" for nothing
    const char* line;      // a line the walk must write, or ""
};

// GoogleTest uses this to print the parameter of a failing test; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WalkCase& c) {
    return os << c.name;
}

class WalkTest : public Fixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, ServesFromTheExpectedNetwork) {
    const WalkCase& c = GetParam();
    // An app open comes up by itself after the start, with no show call, and would then be the
    // overlay that the other formats read. Only the app-open rows leave its placement on.
    if (c.format != Format::AppOpen) SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = StartReady(c.priority);
    runner.RunSeconds(2);  // the one-time loads answer
    // Stays empty unless the branch below finds an ad of the right format, so an overlay of
    // another format counts as nothing served.
    std::string served;
    switch (c.format) {
        case Format::AppOpen:
            // Nothing is shown by hand here: the start itself must bring up the overlay. The wait
            // ends after 3 seconds at the latest, and a timeout needs no check of its own because
            // served then stays empty.
            runner.RunUntil([] { return Rz::SandboxAds::ActiveOverlay() != nullptr; }, 3);
            if (OverlayFormat() == "App Open") served = OverlayNetwork();
            break;
        case Format::Interstitial:
            p.ShowInterstitial("LevelComplete", 0);
            runner.RunSeconds(1);  // IronSource shows after its ad delay
            if (OverlayFormat() == "Interstitial") served = OverlayNetwork();
            break;
        case Format::Rewarded:
            p.ShowRewardedVideo("RevivePlayer", 0);
            // Read with no frame run in between, so the overlay must already be up when the show
            // call returns. The interstitial above gets a second because one network delays its
            // show.
            if (OverlayFormat() == "Rewarded") served = OverlayNetwork();
            break;
        case Format::Banner:
            // Banners are not overlays, so the sandbox's own list is searched for a visible one.
            // There is no show call in this branch: the banner has to come from the start.
            for (auto& b : Rz::SandboxAds::Banners())
                if (b->format == Rz::SandboxFormat::Banner && b->visible)
                    served = Rz::SandboxNetworkName(b->network);
            break;
        case Format::Mrec:
            // Unlike the plain banner, the MREC is asked for by hand, then given a second to
            // become visible.
            p.ShowMRECBanner(0);
            runner.RunSeconds(1);
            for (auto& b : Rz::SandboxAds::Banners())
                if (b->format == Rz::SandboxFormat::Mrec && b->visible)
                    served = Rz::SandboxNetworkName(b->network);
            break;
    }
    EXPECT_EQ(served, c.servedBy) << log.Dump();
    // Looks at the first character: an empty string starts with its terminator, which is zero, and
    // skips the check.
    if (*c.line) {
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}

// The position in the list is the index that the request, show and availability calls take. Here 0
// is ADMOB and 1 is MEDIATION; in the list below they are swapped.
const std::vector<Networks> kAdMobFirst{Networks::ADMOB, Networks::MEDIATION};
const std::vector<Networks> kMediationFirst{Networks::MEDIATION, Networks::ADMOB};

// Five formats in both orders. With MEDIATION first, app open and MREC still end at AdMob, because
// that entry has no support for them and the walk goes on. A banner with ADMOB first ends with
// nothing served, so that row does not expect a walk on to LevelPlay. The lambda turns the row's
// name into the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    PriorityOrders, WalkTest,
    ::testing::Values(WalkCase{"AppOpenAdMobFirst", kAdMobFirst, Format::AppOpen, "AdMob",
                               "Showing App Open for network: ADMOB"},
                      WalkCase{"AppOpenMediationFirst", kMediationFirst, Format::AppOpen, "AdMob",
                               "MEDIATION App Open Ad Support not available!"},
                      WalkCase{"InterstitialAdMobFirst", kAdMobFirst, Format::Interstitial, "AdMob",
                               "Showing Interstitial for network: ADMOB"},
                      WalkCase{"InterstitialMediationFirst", kMediationFirst, Format::Interstitial,
                               "LevelPlay", "Showing Interstitial for network: MEDIATION"},
                      WalkCase{"RewardedAdMobFirst", kAdMobFirst, Format::Rewarded, "AdMob",
                               "Showing rewarded for network: ADMOB"},
                      WalkCase{"RewardedMediationFirst", kMediationFirst, Format::Rewarded,
                               "LevelPlay", "Showing rewarded for network: MEDIATION"},
                      WalkCase{"BannerAdMobFirst", kAdMobFirst, Format::Banner, "",
                               "Invalid network value (ADMOB) for banner."},
                      WalkCase{"BannerMediationFirst", kMediationFirst, Format::Banner, "LevelPlay",
                               "IronSource Banner Ad Displayed !"},
                      WalkCase{"MrecAdMobFirst", kAdMobFirst, Format::Mrec, "AdMob",
                               "ADMOB MREC Banner request is not needed on start."},
                      WalkCase{"MrecMediationFirst", kMediationFirst, Format::Mrec, "AdMob",
                               "MEDIATION MREC Support not available in IronSource!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, LoadFailureAtTheFirstNetworkWalksOn) {
    SetPlacement(PlacementNames::AppOpen, false);
    // Must be set before StartReady, as the loads of the start are the ones that have to fail.
    Rz::SandboxAds::Settings().levelplay.interstitial.forcedError = "Load timed out";
    Pivra& p = StartReady({Networks::MEDIATION, Networks::ADMOB});
    runner.RunSeconds(2);
    int failed = log.Find("MEDIATION Interstitial Ad Failed to load !");
    ASSERT_GE(failed, 0) << log.Dump();
    // The request for ADMOB must lie after the failure in the log, so one written earlier does not
    // pass, and neither does a negative result for a line not found.
    EXPECT_GT(log.Find("Requesting interstitial for network: ADMOB", failed), failed);
    EXPECT_EQ(p.interstitialPriorityIndex, 1);
    EXPECT_TRUE(p.IsInterstitialAvailable(1));
    // The show starts at index 0 again, although loading has moved on to index 1. It therefore
    // reports MEDIATION as not ready before AdMob serves.
    p.ShowInterstitial("LevelFailed", 0);
    EXPECT_TRUE(log.Contains("Cannot show MEDIATION interstitial ad."));
    EXPECT_EQ(OverlayNetwork(), "AdMob");
}

// Runs with a coarse step: minutes of game time pass.
class RetryTest : public Fixture {
  protected:
    RetryTest() : Fixture(0.05) {}
};

// The gaps between misses double from 2 seconds and stop growing at 64: 2, 4, 8, 16, 32, 64, 64.
// Added up they give the expected times 0, 2, 6, 14, 30, 62, 126 and 190.
TEST_F(RetryTest, EmptyListRetriesAfterGrowingDelaysOnTheGameClock) {
    Settings().NetworkPriority.clear();
    Pivra& p = MakePivra();
    std::vector<double> missTimes;
    int seen = 0;
    p.RequestInterstitial(0);
    // 4000 frames of 0.05 seconds make 200 seconds of game time, just enough to reach the eighth
    // miss at 190.
    for (int frame = 0; frame < 4000; ++frame) {
        // Checked before the frame runs, so the miss made by the request itself is noted at time
        // 0. A loop rather than a single test keeps one entry for each miss even if the counter
        // rises by more than one in a frame.
        while (p.interstitialRetryAttempt > seen) {
            ++seen;
            missTimes.push_back(Rz::Time::GameTime());
        }
        runner.RunFrames(1);
    }
    const double expected[] = {0, 2, 6, 14, 30, 62, 126, 190};
    // Stops the test here if misses are lacking, since the loop below would read past the end of
    // the vector.
    ASSERT_GE(missTimes.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(missTimes[i], expected[i], 0.11) << "miss " << i;
}

// The first delay is 2 game seconds, which take 4 real seconds at half speed. After 3.9 seconds
// only 1.95 game seconds have passed and the count is still 1; after 4.2 it is 2.1 and the second
// miss has come.
TEST_F(RetryTest, RetryWaitsStretchWithTheTimeScale) {
    Settings().NetworkPriority.clear();
    Pivra& p = MakePivra();
    p.RequestRewarded(0);
    // The miss is counted inside the request call, before any frame runs.
    EXPECT_EQ(p.rewardedRetryAttempt, 1);
    Rz::Time::SetTimeScale(0.5f);
    runner.RunSeconds(3.9);
    EXPECT_EQ(p.rewardedRetryAttempt, 1);
    runner.RunSeconds(0.3);
    EXPECT_EQ(p.rewardedRetryAttempt, 2);
}

TEST_F(Fixture, EveryShowOnAnEmptyListEndsWithItsNoFillLine) {
    Settings().NetworkPriority.clear();
    Pivra& p = MakePivra();
    p.ShowInterstitial("LevelComplete", 0);
    p.ShowRewardedVideo("FreeCoins", 0);
    p.ShowAppOpen(0, true);
    p.ShowBanner(0);
    p.ShowMRECBanner(0);
    for (const char* line :
         {"Interstitial Ad Failed to show: No Fill !", "Rewarded Ad Failed to show: No Fill !",
          "App Open Ad Failed to show: No Fill !", "Pivra: Banner Failed to show: No Fill !",
          "MREC Banner Failed to show: No Fill !"})
        EXPECT_EQ(log.Count(line), 1) << line;
    EXPECT_EQ(p.bannerRetryAttempt, 1) << "a banner no-fill grows the banner delay";
}

TEST_F(Fixture, ShowThatFindsNothingReloadsAfterFifteenSeconds) {
    // The app-open of the first start never fills, so nothing else requests interstitials
    // or rewarded videos: each request seen below comes from the no-fill reload.
    auto& sb = Rz::SandboxAds::Settings();
    sb.admob.appOpen.fillRate = 0;
    sb.admob.interstitial.fillRate = 0;
    sb.levelplay.interstitial.fillRate = 0;
    sb.admob.rewarded.fillRate = 0;
    sb.levelplay.rewarded.fillRate = 0;
    Pivra& p = StartReady();
    runner.RunSeconds(1);
    // Guards the setup: if the first start had already ended, other requests could mix into the
    // counts below.
    ASSERT_TRUE(p.firstStart);
    p.ShowInterstitial("LevelComplete", 0);
    p.ShowRewardedVideo("RevivePlayer", 0);
    EXPECT_EQ(log.Count("Interstitial Ad Failed to show: No Fill !"), 1);
    EXPECT_EQ(log.Count("Rewarded Ad Failed to show: No Fill !"), 1);
    EXPECT_TRUE(log.Contains("Cannot show ADMOB interstitial ad."));
    EXPECT_TRUE(log.Contains("Cannot show MEDIATION rewarded ad."));
    // The reload is due 15 seconds after the show. At 14.8 there must be no request at all, and
    // 0.4 seconds later, at 15.2, exactly one for each format.
    runner.RunSeconds(14.8);
    EXPECT_EQ(log.Count("Requesting interstitial for network: ADMOB"), 0);
    EXPECT_EQ(log.Count("Requesting rewarded for network: ADMOB"), 0);
    runner.RunSeconds(0.4);
    EXPECT_EQ(log.Count("Requesting interstitial for network: ADMOB"), 1);
    EXPECT_EQ(log.Count("Requesting rewarded for network: ADMOB"), 1);
}

TEST_F(Fixture, RewardedAvailabilityAnswersForTheGivenNetworkOnly) {
    SetPlacement(PlacementNames::AppOpen, false);
    Rz::SandboxAds::Settings().admob.rewarded.fillRate = 0;
    Pivra& p = StartReady({Networks::ADMOB, Networks::MEDIATION});
    runner.RunSeconds(3);
    EXPECT_FALSE(p.IsRewardedVideoAvailable(0));
    EXPECT_TRUE(p.IsRewardedVideoAvailable(1));
    // False although index 1 has a video ready, so callers cannot take this as a promise that a
    // show would find nothing.
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    EXPECT_EQ(log.Count("Requesting rewarded for network: ADMOB"), 1)
        << "asking for availability never loads";
    int completed = 0;
    // The handler refers to a local variable, so the event must not fire it after this test body
    // has returned.
    Pivra::OnRewardedVideoCompleteEvent.Add([&] { ++completed; });
    // The show walks on past ADMOB, which has no fill, and LevelPlay serves, in spite of the false
    // answer above.
    AdsManager::ShowRewardedVideo("FreeCoins");
    EXPECT_TRUE(log.Contains("Cannot show ADMOB rewarded ad."));
    EXPECT_EQ(OverlayNetwork(), "LevelPlay");
    runner.RunSeconds(5.2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Contains("MEDIATION Rewarded Ad complete !"));
    Rz::SandboxAds::CloseActiveOverlay();
}

TEST_F(Fixture, RewardedClosedBeforeItsRewardPaysNothingButReleasesThePauseAndReloads) {
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = StartReady();
    runner.RunSeconds(2);
    int completed = 0;
    Pivra::OnRewardedVideoCompleteEvent.Add([&] { ++completed; });
    p.ShowRewardedVideo("RevivePlayer", 0);
    ASSERT_EQ(OverlayNetwork(), "AdMob");
    runner.RunSeconds(2);
    Rz::SandboxAds::CloseActiveOverlay();
    // Counted after the close and before any frame runs, so the loads of the start are left out
    // and the reload shows up as exactly one more.
    const int requests = log.Count("Requesting rewarded for network: ADMOB");
    runner.RunSeconds(6);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.Contains("ADMOB Rewarded Ad closed before its reward !"));
    EXPECT_FALSE(p.pauseBackgroundAds) << "the close releases the pause";
    EXPECT_EQ(log.Count("Requesting rewarded for network: ADMOB"), requests + 1)
        << "and loads the next video";
}

TEST_F(Fixture, BackgroundAdsStayPausedForTwoRealSecondsAfterAnInterstitial) {
    SetPlacement(PlacementNames::AppOpen, false);
    Pivra& p = StartReady();
    runner.RunSeconds(2);
    // With the placement off, the app open is loaded by hand. The refusal further down can then
    // only come from the pause and not from a missing ad.
    p.RequestAppOpen(0);
    runner.RunSeconds(1);
    ASSERT_TRUE(p.IsAppOpenAvailable(0));
    AdsManager::ShowAds(PlacementNames::LevelComplete);
    ASSERT_EQ(OverlayFormat(), "Interstitial");
    EXPECT_TRUE(p.pauseBackgroundAds);
    Rz::Time::SetTimeScale(0.f);  // a paused game does not hold the release back
    Rz::SandboxAds::CloseActiveOverlay();
    // The release is due 2 real seconds after the close: 1.9 is still paused, 2.1 is not. The time
    // scale is zero all the while, so a wait on the game clock would never end.
    runner.RunSeconds(1.9);
    EXPECT_TRUE(p.pauseBackgroundAds);
    p.ShowAppOpen(0, true);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_TRUE(log.Contains("background ads paused: True"));
    runner.RunSeconds(0.2);
    EXPECT_FALSE(p.pauseBackgroundAds);
    p.ShowAppOpen(0, true);
    EXPECT_EQ(OverlayFormat(), "App Open");
}

}  // namespace
}  // namespace MediationTest
