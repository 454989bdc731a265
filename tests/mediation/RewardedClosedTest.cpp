// The ad service's rewarded-video-closed notification, over the sandboxed networks: it comes
// once for every rewarded ask that ends without its reward (closed early, failed, released,
// never shown) and never for a video that pays; and the "Instance Not Available !" lines are
// written once while the mediation is missing, not on every call.

#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using Rz::SandboxAds;

class RewardedClosedTest : public Fixture {
  protected:
    RewardedClosedTest() {
        Pivra::ShowOpenTimeout = 3.f;
        Pivra::ShowCloseTimeout = 8.f;
        SetPlacement(PlacementNames::AppOpen, false);
        rewardToken = ads.SubscribeRewardedVideoComplete([this] { ++rewards; });
        closeToken = ads.SubscribeRewardedVideoClosed([this] { ++closes; });
    }
    ~RewardedClosedTest() override {
        ads.UnsubscribeRewardedVideoComplete(rewardToken);
        ads.UnsubscribeRewardedVideoClosed(closeToken);
        Pivra::ShowOpenTimeout = 10.f;
        Pivra::ShowCloseTimeout = 120.f;
    }
    Rz::SandboxNetworkSettings& AdMob() { return SandboxAds::Settings().admob; }
    Pivra& Ready() {
        Pivra& p = StartReady({Networks::ADMOB});
        runner.RunSeconds(3);  // every format loaded
        return p;
    }
    // One rewarded ask, played out: the player closes what is on screen after `closeAfter`
    // seconds (the sandbox's video pays at 5 s), then the watchdog has had its time.
    void Watch(float closeAfter) {
        ads.ShowRewardedVideo("FreeCoins");
        runner.RunSeconds(closeAfter);
        CloseAll();
        runner.RunSeconds(Pivra::ShowCloseTimeout + 2);
    }

    MediationAds ads;
    int rewards = 0, closes = 0;
    int rewardToken = 0, closeToken = 0;
};

TEST_F(RewardedClosedTest, EveryAskEndsInExactlyOneOfRewardOrClose) {
    struct Case {
        const char* what;
        float Rz::SandboxFormatSettings::*fault;  // set to 1 for this ask, or none
        float closeAfter;
        int rewards, closes;
    };
    const Case cases[] = {
        {"watched to the end", nullptr, 6, 1, 0},
        {"closed by the player before the end", nullptr, 1, 0, 1},
        {"closed by itself before the reward", &Rz::SandboxFormatSettings::closeBeforeRewardRate, 6,
         0, 1},
        {"failed to show", &Rz::SandboxFormatSettings::showFailRate, 6, 0, 1},
        {"its close never heard (the watchdog)", &Rz::SandboxFormatSettings::neverCloseRate, 1, 0,
         1},
        {"watched, its close never heard", &Rz::SandboxFormatSettings::neverCloseRate, 6, 1, 0},
    };
    Pivra& p = Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(runner.RunUntil([&] { return p.IsRewardedVideoAvailable(0); }, 10));
        rewards = closes = 0;
        if (c.fault) AdMob().rewarded.*c.fault = 1;
        Watch(c.closeAfter);
        if (c.fault) AdMob().rewarded.*c.fault = 0;
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, c.closes);
    }
}

TEST_F(RewardedClosedTest, AnAskThatShowsNothingClosesAtOnce) {
    // Before the mediation exists.
    ads.ShowRewardedVideo("FreeCoins");
    EXPECT_EQ(closes, 1);
    // No network has a video.
    AdMob().rewarded.fillRate = 0;
    Pivra& p = Ready();
    ads.ShowRewardedVideo("FreeCoins");
    EXPECT_EQ(closes, 2);
    // An interstitial is on screen.
    AdMob().rewarded.fillRate = 1;
    p.RequestRewarded(0);
    runner.RunSeconds(3);
    ASSERT_TRUE(p.IsRewardedVideoAvailable(0));
    p.ShowInterstitial("LevelComplete", 0);
    ASSERT_EQ(OverlayFormat(), "Interstitial");
    ads.ShowRewardedVideo("FreeCoins");
    EXPECT_EQ(closes, 3);
    CloseAll();
    runner.RunSeconds(3);
    // A second tap while the rewarded video shows is answered by that video alone.
    ads.ShowRewardedVideo("FreeCoins");
    ads.ShowRewardedVideo("FreeCoins");
    runner.RunSeconds(6);
    CloseAll();
    runner.RunSeconds(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 3);
}

TEST_F(RewardedClosedTest, TheMissingMediationIsLoggedOnceUntilItIsThere) {
    for (int frame = 0; frame < 30; ++frame) {
        ads.ShowBanner();
        MediationEvents().GenericDesignEvent("tick");
    }
    EXPECT_EQ(log.Count("Pivra: Instance Not Available !"), 1);
    Pivra& p = MakePivra();
    for (int frame = 0; frame < 30; ++frame)
        ads.ShowBanner();
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Lumo: Instance Not Available !"), 1);
    // Once it has been there, losing it is worth a line again.
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 10));
    ads.ShowBanner();
    Rz::Destroy(p.GetGameObject());
    runner.RunFrames(1);
    ads.ShowBanner();
    ads.ShowBanner();
    EXPECT_EQ(log.Count("Pivra: Instance Not Available !"), 2);
}

}  // namespace
}  // namespace MediationTest
