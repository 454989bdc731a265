// Banners from IronSource (shown as they load) and medium rectangles from AdMob (loaded when
// first shown, only after the first mode), with their placement switches and hide rules.

#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

// Follows banners and medium rectangles through load, show, hide and retry, comparing the
// mediation's own view with what the sandbox really has on screen. The sandbox count, read through
// Visible, catches a banner that is reported hidden but still drawn, or the reverse. Events and
// log lines supply the order of the steps. Tests that need an IronSource banner start with
// MEDIATION in the network list and give it time to load.
class BannerTest : public Fixture {
  protected:
    BannerTest() { SetPlacement(PlacementNames::AppOpen, false); }
    static int Visible(Rz::SandboxFormat f) { return Rz::SandboxAds::VisibleBannerCount(f); }
};

// The placement switch blocks only the display: the banner still loads and is held, so turning the
// switch on lets ShowBanner bring it up at once, with no time run in between.
TEST_F(BannerTest, BannerLoadedWhilePlacementOffIsKeptNotShown) {
    SetPlacement(PlacementNames::Banner, false);
    Pivra& p = StartReady({Networks::MEDIATION, Networks::ADMOB});
    runner.RunSeconds(2);
    EXPECT_TRUE(p.IsBannerAvailable(0));
    EXPECT_FALSE(p.IsBannerShowing());
    EXPECT_EQ(Visible(Rz::SandboxFormat::Banner), 0);
    SetPlacement(PlacementNames::Banner, true);
    p.ShowBanner(0);
    EXPECT_TRUE(p.IsBannerShowing());
    EXPECT_EQ(Visible(Rz::SandboxFormat::Banner), 1);
    int shown = 0;
    Pivra::OnBannerAdShowEvent.Add([&] { ++shown; });
    p.ShowBanner(0);
    EXPECT_EQ(shown, 0) << "a banner already showing is left alone";
    p.HideBanner();
    EXPECT_EQ(Visible(Rz::SandboxFormat::Banner), 0);
    EXPECT_TRUE(log.Contains("IronSource Banner Ad Hidden !"));
}

// A fill rate of 0 makes each banner load fail. With a single network in the list the walk has
// nowhere else to go, so the retry counter must rise.
TEST_F(BannerTest, FailedBannerLoadWalksOnAndRetries) {
    Rz::SandboxAds::Settings().levelplay.banner.fillRate = 0;
    Pivra& p = StartReady({Networks::MEDIATION});
    runner.RunSeconds(1);
    EXPECT_TRUE(log.Contains("IronSource Banner Ad Failed to load !"));
    EXPECT_GE(p.bannerRetryAttempt, 1);
    EXPECT_EQ(Visible(Rz::SandboxFormat::Banner), 0);
}

// The first call is turned down for good, not queued: after firstModePlayed becomes true, a second
// ShowMRECBanner is needed to bring the rectangle up.
TEST_F(BannerTest, NoMediumRectangleBeforeTheFirstModeWasPlayed) {
    firstModePlayed = false;
    Pivra& p = StartReady();
    p.ShowMRECBanner(0);
    runner.RunSeconds(1);
    EXPECT_EQ(Visible(Rz::SandboxFormat::Mrec), 0);
    EXPECT_TRUE(log.Contains("first mode played: False"));
    firstModePlayed = true;
    p.ShowMRECBanner(0);
    runner.RunSeconds(1);
    EXPECT_EQ(Visible(Rz::SandboxFormat::Mrec), 1);
    EXPECT_TRUE(p.IsMRECBannerShowing());
}

// With nothing held, showing starts a load. The show event is raised before the load event,
// although IsMRECBannerShowing stays false until the rectangle has arrived.
TEST_F(BannerTest, MrecShownWhileNoneIsHeldReportsShowThenLoad) {
    Pivra& p = StartReady();
    std::vector<std::string> order;
    Pivra::OnMRECBannerAdShowEvent.Add([&] { order.push_back("show"); });
    Pivra::OnMRECBannerAdLoadSuccessEvent.Add([&] { order.push_back("load"); });
    p.ShowMRECBanner(0);
    EXPECT_FALSE(p.IsMRECBannerShowing());
    runner.RunSeconds(1);
    EXPECT_EQ(order, (std::vector<std::string>{"show", "load"}));
}

// Hiding during the load cannot remove a rectangle that does not exist yet, so the request is
// remembered and applied on arrival. The load success event is then held back, and listeners hear
// a hide instead.
TEST_F(BannerTest, MrecHiddenWhileLoadingIsHiddenOnArrival) {
    Pivra& p = StartReady();
    int loaded = 0, hidden = 0;
    Pivra::OnMRECBannerAdLoadSuccessEvent.Add([&] { ++loaded; });
    Pivra::OnMRECBannerAdHideEvent.Add([&] { ++hidden; });
    p.ShowMRECBanner(0);
    p.HideMRECBanner();
    runner.RunSeconds(1);
    EXPECT_EQ(loaded, 0);
    EXPECT_GE(hidden, 1);
    EXPECT_FALSE(p.IsMRECBannerShowing());
    EXPECT_EQ(Visible(Rz::SandboxFormat::Mrec), 0);
    EXPECT_TRUE(log.Contains("Hide MREC Banner after loading becase HideMREC was called !"));
}

// The click starts a one second delay. The checks at 0.9 and 1.1 seconds stand on either side of
// it.
TEST_F(BannerTest, ClickedMrecIsHiddenOneSecondLater) {
    Pivra& p = StartReady();
    p.ShowMRECBanner(0);
    runner.RunSeconds(1);
    ASSERT_TRUE(p.IsMRECBannerShowing());
    p.AdMob()->mrecBannerAd->SimulateClick();
    EXPECT_TRUE(log.Contains("AdMob MREC Banner Ad Clicked !"));
    runner.RunSeconds(0.9);
    EXPECT_TRUE(p.IsMRECBannerShowing());
    runner.RunSeconds(0.2);
    EXPECT_FALSE(p.IsMRECBannerShowing());
}

// The app-open ad is requested by hand, and both banner kinds must be up before it is shown;
// without that the restore at the end would prove nothing. Opening it hides both at once, and
// closing it brings both back.
TEST_F(BannerTest, AppOpenHidesAndRestoresBannerAndMrec) {
    Pivra& p = StartReady({Networks::MEDIATION, Networks::ADMOB});
    runner.RunSeconds(2);
    p.ShowMRECBanner(0);
    runner.RunSeconds(1);
    p.RequestAppOpen(0);
    runner.RunSeconds(1);
    ASSERT_TRUE(p.IsBannerShowing());
    ASSERT_TRUE(p.IsMRECBannerShowing());
    p.ShowAppOpen(0, true);
    ASSERT_EQ(OverlayFormat(), "App Open");
    EXPECT_FALSE(p.IsBannerShowing());
    EXPECT_FALSE(p.IsMRECBannerShowing());
    Rz::SandboxAds::CloseActiveOverlay();
    runner.RunFrames(1);  // the close reaches the app on the next frame
    EXPECT_TRUE(p.IsBannerShowing());
    EXPECT_TRUE(p.IsMRECBannerShowing());
}

}  // namespace
}  // namespace MediationTest
