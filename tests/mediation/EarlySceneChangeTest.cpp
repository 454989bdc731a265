// A scene change that comes before the networks are ready (the splash handing over to the
// tutorial on a first start, say) ends the first-start app-open chance; every other format is
// still loaded once the networks are ready, so rewarded videos and interstitials are there for
// the rest of the run.

#include "platform/engine/SceneManager.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using EarlySceneChangeTest = Fixture;

TEST_F(EarlySceneChangeTest, FormatsStillLoadWhenTheSceneChangedBeforeTheNetworksWereReady) {
    Settings().NetworkPriority = {Networks::ADMOB, Networks::MEDIATION};
    Pivra& p = MakePivra();
    p.Initialize(std::nullopt, std::nullopt);
    // Past the consent step, the networks starting.
    ASSERT_TRUE(runner.RunUntil([&] { return p.isInitiated; }, 5));
    Rz::SceneManager::ActiveSceneChanged().Raise({"SplashScreen", 0}, {"LoadingScreen", 1});
    ASSERT_FALSE(p.IsInitialized());
    ASSERT_TRUE(runner.RunUntil([&] { return p.IsInitialized(); }, 20)) << log.Dump();
    runner.RunSeconds(3);
    EXPECT_FALSE(p.firstStart);
    EXPECT_EQ(Rz::SandboxAds::ActiveOverlay(), nullptr) << "no app-open over the new scene";
    EXPECT_TRUE(p.IsRewardedVideoAvailable(0)) << log.Dump();
    EXPECT_TRUE(p.IsInterstitialAvailable(0));
}

}  // namespace
}  // namespace MediationTest
