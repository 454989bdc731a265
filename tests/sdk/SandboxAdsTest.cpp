// The ad sandbox and the SDK stand-ins: answers on the main thread after the configured
// latency, fill rates repeatable for a seed, forced errors, overlays closed by a test.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/LevelPlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SandboxAds.h"

namespace Gma = Rz::GoogleMobileAds;
using Rz::SandboxAds;
using Rz::LevelPlay::LevelPlaySdk;

namespace {

// These tests drive the ad sandbox directly and through two SDK front ends, and read the outcome
// from events and from the sandbox's overlays and banners. That state is static, so the fixture
// resets it around each test; the destructor's body does so while the engine is still alive,
// because members are destroyed after it. A typical test adjusts settings, starts a request, steps
// the runner past a latency or countdown and then looks at what arrived. Settings are changed
// before the request they should affect.
class SandboxTest : public ::testing::Test {
  protected:
    SandboxTest() {
        SandboxAds::Reset();
        Gma::MobileAds::ResetForTests();
        LevelPlaySdk::ResetForTests();
    }
    ~SandboxTest() override {
        SandboxAds::Reset();
        LevelPlaySdk::ResetForTests();
    }
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
};

// Keeps what the load callback reported. The shared pointer holds the ad so that a test can show
// it later, and error stays empty when none was given.
struct LoadResult {
    bool answered = false;
    bool filled = false;
    std::string error;
    std::shared_ptr<Gma::FullScreenAd> ad;
};

// The callback writes into r after this function has returned, so r must outlive the answer.
void LoadInterstitial(LoadResult& r, const std::string& unit = "unit") {
    Gma::FullScreenAd::Load(
        Gma::FullScreenKind::Interstitial, unit, {},
        [&r](std::shared_ptr<Gma::FullScreenAd> ad, std::optional<Gma::AdError> error) {
            r.answered = true;
            r.filled = ad != nullptr;
            r.ad = ad;
            if (error) r.error = error->message;
        });
}

}  // namespace

TEST_F(SandboxTest, LoadAnswersAfterLatencyOnTheFrameLoop) {
    SandboxAds::Settings().admob.interstitial.latency = 1.0f;
    LoadResult r;
    LoadInterstitial(r);
    EXPECT_FALSE(r.answered) << "answers never arrive inside the call";
    // The two runs bracket the latency of 1.0: no answer at 0.9 seconds, an answer by 1.1.
    runner.RunSeconds(0.9);
    EXPECT_FALSE(r.answered);
    runner.RunSeconds(0.2);
    EXPECT_TRUE(r.answered);
    EXPECT_TRUE(r.filled);
    EXPECT_TRUE(r.ad->CanShowAd());
}

TEST_F(SandboxTest, ForcedErrorAndEmptyUnitFail) {
    SandboxAds::Settings().admob.interstitial.forcedError = "Internal error";
    LoadResult forced, empty;
    LoadInterstitial(forced);
    // The forced error is set for this load too, yet the message expected below speaks of the
    // empty unit, so that check has to come before the forced error.
    LoadInterstitial(empty, "");
    runner.RunSeconds(1);
    EXPECT_FALSE(forced.filled);
    EXPECT_EQ(forced.error, "Internal error");
    EXPECT_FALSE(empty.filled);
    EXPECT_NE(empty.error.find("empty"), std::string::npos);
}

TEST_F(SandboxTest, FillRateIsRepeatableForASeed) {
    auto draw = [](int64_t seed) {
        Rz::SandboxSettings s;
        s.seed = seed;
        s.levelplay.interstitial.fillRate = 0.5f;
        // This has to restart the random sequence, or the second run with seed 7 would go on where
        // the first stopped and give a different pattern.
        SandboxAds::SetSettings(s);
        std::string pattern;
        // At a rate of 0.5, an evenly random run of 32 draws is all filled or all empty about once
        // in two billion times, so both digits are expected. Fixed seeds keep the result the same
        // from run to run.
        for (int i = 0; i < 32; ++i)
            pattern +=
                SandboxAds::DrawLoad(Rz::SandboxNetwork::LevelPlay, Rz::SandboxFormat::Interstitial)
                        .filled
                    ? '1'
                    : '0';
        return pattern;
    };
    std::string a = draw(7), b = draw(7), c = draw(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
}

TEST_F(SandboxTest, SettingsFileIsReadAndBadFileKeepsSettings) {
    std::string path = ::testing::TempDir() + "AdSandbox.json";
    {
        // The inner scope closes the stream, which flushes the file before LoadSettings opens it.
        std::ofstream out(path);
        out << R"({"seed": 42, "admob": {"rewarded": {"latency": 3, "fillRate": 0.25}},
                   "consent": {"region": "gdpr"}})";
    }
    ASSERT_TRUE(SandboxAds::LoadSettings(path));
    EXPECT_EQ(SandboxAds::Settings().seed, 42);
    EXPECT_FLOAT_EQ(SandboxAds::Settings().admob.rewarded.latency, 3.f);
    EXPECT_FLOAT_EQ(SandboxAds::Settings().admob.rewarded.fillRate, 0.25f);
    EXPECT_EQ(SandboxAds::Settings().consent.region, "gdpr");
    {
        std::ofstream out(path);
        out << "{ not json";
    }
    // Created before the failing load so that its message is caught.
    Rz::LogCapture log;
    EXPECT_FALSE(SandboxAds::LoadSettings(path));
    EXPECT_EQ(SandboxAds::Settings().seed, 42);
    EXPECT_TRUE(log.Contains("not valid"));
    EXPECT_FALSE(SandboxAds::LoadSettings(path + ".missing"));
    // Values outside their field and files far larger than settings are refused the same way.
    for (const std::string& text :
         {std::string(R"({"seed": 7, "rewardedCountdown": 1e39})"),
          std::string(R"({"seed": 7, "overlayAutoClose": 1e400})"),
          R"({"seed": 7, "pad": ")" + std::string(2u << 20, 'x') + "\"}"}) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // it is read. 1e39 is above the largest float, about 3.4e38, and 1e400 is above the
        // largest double; the third text is well-formed JSON but carries 2 MiB of padding. Each
        // text has seed 7, so a seed still at 42 shows that a refused file is not applied in part.
        std::ofstream(path) << text;
        // Drops the earlier message, which could otherwise satisfy the check for this text.
        log.Clear();
        EXPECT_FALSE(SandboxAds::LoadSettings(path));
        EXPECT_EQ(SandboxAds::Settings().seed, 42);
        EXPECT_TRUE(log.Contains("is not valid")) << log.Dump();
    }
    std::remove(path.c_str());
}

TEST_F(SandboxTest, InterstitialOverlayClosesThroughTheTest) {
    LoadResult r;
    LoadInterstitial(r);
    runner.RunSeconds(1);
    ASSERT_TRUE(r.filled);
    int opened = 0, closed = 0;
    r.ad->OnAdFullScreenContentOpened.Add([&] { ++opened; });
    r.ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    r.ad->Show();
    ASSERT_NE(SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_EQ(SandboxAds::ActiveOverlay()->label, "Test Ad: AdMob Interstitial");
    EXPECT_TRUE(SandboxAds::ActiveOverlay()->CloseButtonVisible());
    EXPECT_FALSE(r.ad->CanShowAd()) << "an ad is shown once";
    EXPECT_EQ(opened, 0) << "the opening is reported after the show call returns";
    runner.RunFrames(1);
    EXPECT_EQ(opened, 1);
    // The result tells whether there was an overlay to close: true here, false at the end when
    // none is left.
    EXPECT_TRUE(SandboxAds::CloseActiveOverlay());
    runner.RunFrames(1);  // the close reaches the app on the next frame
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(SandboxAds::ActiveOverlay(), nullptr);
    EXPECT_FALSE(SandboxAds::CloseActiveOverlay());
}

TEST_F(SandboxTest, RewardedCountsDownBeforeRewardAndEarlyCloseForfeitsIt) {
    // The first pass waits out the countdown and the second closes at once. Both share one
    // sandbox, so the first overlay must be closed before the second pass asks for its own.
    for (bool waitForReward : {true, false}) {
        std::shared_ptr<Gma::FullScreenAd> ad;
        Gma::FullScreenAd::Load(Gma::FullScreenKind::Rewarded, "unit", {},
                                [&](auto a, auto) { ad = a; });
        runner.RunSeconds(1);
        ASSERT_TRUE(ad);
        int rewards = 0;
        ad->Show([&](const Gma::Reward&) { ++rewards; });
        auto* overlay = SandboxAds::ActiveOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->CloseButtonVisible());
        EXPECT_NEAR(overlay->CountdownLeft(), 5.f, 0.05f);
        if (waitForReward) {
            // The countdown is 5 seconds: 4.8 falls short of it and 5.1 is past it.
            runner.RunSeconds(4.8);
            EXPECT_EQ(rewards, 0);
            runner.RunSeconds(0.3);
            EXPECT_EQ(rewards, 1);
            EXPECT_TRUE(SandboxAds::ActiveOverlay()->CloseButtonVisible());
        }
        SandboxAds::CloseActiveOverlay();
        // Runs longer than a full countdown, so a late reward after the early close, or a second
        // one after the first, would be counted.
        runner.RunSeconds(6);
        EXPECT_EQ(rewards, waitForReward ? 1 : 0);
    }
}

TEST_F(SandboxTest, AdMobBannerViewOccupiesItsPositionOnceLoaded) {
    Gma::BannerView view("mrec", Gma::AdSize::MediumRectangle(), Gma::AdPosition::BottomLeft);
    int loaded = 0;
    view.OnBannerAdLoaded.Add([&] { ++loaded; });
    view.LoadAd({});
    EXPECT_EQ(SandboxAds::VisibleBannerCount(Rz::SandboxFormat::Mrec), 0);
    runner.RunSeconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SandboxAds::VisibleBannerCount(Rz::SandboxFormat::Mrec), 1);
    EXPECT_EQ(SandboxAds::Banners().front()->anchor, 4);
    view.Hide();
    EXPECT_EQ(SandboxAds::VisibleBannerCount(Rz::SandboxFormat::Mrec), 0);
    view.Destroy();
    EXPECT_TRUE(SandboxAds::Banners().empty());
}

TEST_F(SandboxTest, LevelPlayInitialisesThenLoadsRewardedByItself) {
    int init = 0, available = 0;
    LevelPlaySdk::OnInitCompleted.Add([&] { ++init; });
    LevelPlaySdk::OnRewardedVideoAvailable.Add([&](const Rz::LevelPlay::AdInfo&) { ++available; });
    LevelPlaySdk::Init("");
    runner.RunSeconds(1);
    EXPECT_EQ(init, 0) << "an empty key never initialises";
    LevelPlaySdk::Init("0f1e2d3c");
    // No load is requested here: the two seconds cover the start and the rewarded load that
    // follows it.
    runner.RunSeconds(2);
    EXPECT_EQ(init, 1);
    EXPECT_EQ(available, 1);
    EXPECT_TRUE(LevelPlaySdk::IsRewardedVideoAvailable());

    int rewarded = 0, closed = 0;
    LevelPlaySdk::OnRewardedVideoRewarded.Add(
        [&](const Rz::LevelPlay::Placement&, const Rz::LevelPlay::AdInfo&) { ++rewarded; });
    LevelPlaySdk::OnRewardedVideoClosed.Add([&](const Rz::LevelPlay::AdInfo&) { ++closed; });
    LevelPlaySdk::ShowRewardedVideo();
    EXPECT_FALSE(LevelPlaySdk::IsRewardedVideoAvailable());
    runner.RunSeconds(5.2);
    EXPECT_EQ(rewarded, 1);
    SandboxAds::CloseActiveOverlay();
    runner.RunFrames(1);
    EXPECT_EQ(closed, 1);
    runner.RunSeconds(1);
    EXPECT_EQ(available, 2) << "the next video loads after the close";
}

TEST_F(SandboxTest, LevelPlayBannerIsHiddenUntilDisplayed) {
    LevelPlaySdk::Init("key");
    runner.RunSeconds(1);
    int loaded = 0;
    LevelPlaySdk::OnBannerLoaded.Add([&](const Rz::LevelPlay::AdInfo&) { ++loaded; });
    LevelPlaySdk::LoadBanner(Rz::LevelPlay::BannerSize::Banner(),
                             Rz::LevelPlay::BannerPosition::Bottom);
    runner.RunSeconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(LevelPlaySdk::IsBannerVisible());
    // Unlike the AdMob view above, a loaded banner waits for this call, and it then counts as
    // visible without a frame in between.
    LevelPlaySdk::DisplayBanner();
    EXPECT_TRUE(LevelPlaySdk::IsBannerVisible());
    EXPECT_EQ(SandboxAds::Banners().front()->anchor, 1);
    LevelPlaySdk::DestroyBanner();
    EXPECT_FALSE(LevelPlaySdk::IsBannerVisible());
}

TEST_F(SandboxTest, OverlaysCloseByThemselvesWhenConfigured) {
    SandboxAds::Settings().overlayAutoClose = 2.f;
    int closed = 0, rewards = 0;
    // Opened first, so it lies under the rewarded ad. Both reach the limit of 2 seconds together,
    // but the rewarded one holds out for its countdown: at 2.1 seconds one is closed, and by 5.3
    // both are, with the reward given.
    SandboxAds::OpenOverlay(Rz::SandboxNetwork::AdMob, Rz::SandboxFormat::Interstitial, "i",
                            [&] { ++closed; });
    SandboxAds::OpenOverlay(
        Rz::SandboxNetwork::AdMob, Rz::SandboxFormat::Rewarded, "r", [&] { ++closed; },
        [&] { ++rewards; });
    runner.RunSeconds(2.1);
    EXPECT_EQ(closed, 1) << "the interstitial under the rewarded ad closed";
    EXPECT_EQ(SandboxAds::ActiveOverlay()->format, Rz::SandboxFormat::Rewarded);
    runner.RunSeconds(3.2);
    EXPECT_EQ(rewards, 1) << "a rewarded ad closes only after its reward";
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(SandboxAds::ActiveOverlay(), nullptr);
}

TEST_F(SandboxTest, TheExampleSettingsFileReads) {
    // RERIZOR_SOURCE_DIR must be a string literal, since the compiler joins it to the path that
    // follows.
    ASSERT_TRUE(
        SandboxAds::LoadSettings(RERIZOR_SOURCE_DIR "/platform/sdk/AdSandbox.example.json"));
    EXPECT_EQ(SandboxAds::Settings().seed, 7);
    EXPECT_EQ(SandboxAds::Settings().levelplay.interstitial.forcedError, "Internal server error");
    EXPECT_EQ(SandboxAds::Settings().consent.region, "gdpr");
}
