// The watch the fault run and the ad bot judge the mediation by: unless it sees a state that
// sticks and a reward paid twice, their clean verdicts say nothing.

#include "app/autoplay/MediationWatch.h"
#include "tests/mediation/MediationTestSupport.h"

namespace {

class MediationWatchTest : public MediationTest::Fixture {
  protected:
    MediationWatchTest() { SetPlacement(MediationTest::PlacementNames::AppOpen, false); }
    // Past the longest hold the watch allows a show or the pause.
    static double Long() { return Pivra::ShowCloseTimeout + Pivra::RewardAfterCloseGrace + 11; }
};

TEST_F(MediationWatchTest, APauseThatIsNeverReleasedIsStuck) {
    Pivra& p = StartReady();
    MediationWatch watch;
    watch.Frame(p, 0);
    p.pauseBackgroundAds = true;  // as a show whose close never arrived left it
    watch.Frame(p, 1);
    watch.Frame(p, 1 + Long() - 12);
    EXPECT_TRUE(watch.Clean()) << "held, but not yet past the limits";
    watch.Frame(p, 1 + Long());
    EXPECT_EQ(watch.Stuck(), std::vector<std::string>{"background ads paused for good"});
    EXPECT_FALSE(watch.Clean());
    EXPECT_NE(watch.Fields().find("\"stuck\":[\"background ads paused for good\"]"),
              std::string::npos);
}

TEST_F(MediationWatchTest, APauseReleasedInTimeIsClean) {
    Pivra& p = StartReady();
    MediationWatch watch;
    for (int round = 0; round < 3; ++round) {  // held often, never for long
        p.pauseBackgroundAds = true;
        watch.Frame(p, round * Long());
        watch.Frame(p, round * Long() + 5);
        p.pauseBackgroundAds = false;
        watch.Frame(p, round * Long() + 6);
    }
    EXPECT_TRUE(watch.Clean());
    EXPECT_TRUE(watch.Stuck().empty());
}

TEST_F(MediationWatchTest, ARewardRaisedTwiceForOneShowIsADoubleReward) {
    Pivra& p = StartReady();
    MediationWatch watch;
    watch.Frame(p, 0);
    Pivra::OnRewardedVideoCompleteEvent.Raise();
    EXPECT_EQ(watch.DoubleRewards(), 0);
    Pivra::OnRewardedVideoCompleteEvent.Raise();  // the same show, paid again
    EXPECT_EQ(watch.Rewards(), 2);
    EXPECT_EQ(watch.DoubleRewards(), 1);
    EXPECT_FALSE(watch.Clean());
}

}  // namespace
