// The bot playing the level built from its prefabs, through physics.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "FullLevel.h"
#include "app/Autoplay.h"
#include "platform/engine/Time.h"

using namespace GameplayTest;

TEST(Autoplay, HuntsFencesWithoutTouchingHazards) {
    FullLevel level(1);
    ASSERT_TRUE(level.ok);
    Autoplay::Install(*level.engine, 1);
    level.runner->RunSeconds(8);
    EXPECT_EQ(level.losses, 0);
    EXPECT_GE(level.modes->FencesCounter, 4);
    EXPECT_FALSE(Autoplay::Finished());
}

// The whole level for seeds 1..10 against a clock (RZ_AUTOPLAY_SECONDS, default 240); slow
// under sanitizers, so run by hand in an optimised build:
//   test_gameplay --gtest_also_run_disabled_tests --gtest_filter='*AllObjectivesBeforeTheClock'
TEST(Autoplay, DISABLED_AllObjectivesBeforeTheClock) {
    const char* env = std::getenv("RZ_AUTOPLAY_SECONDS");
    const double clock = env ? std::atof(env) : 240.0;
    int wins = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        FullLevel level(seed);
        ASSERT_TRUE(level.ok);
        Autoplay::Install(*level.engine, seed);
        double doneAt = -1;
        level.runner->RunUntil(
            [&] {
                if (doneAt < 0 && level.modes->RampageObjectivesCount == 0)
                    doneAt = Rz::Time::GameTime();
                return level.losses > 0 || doneAt >= 0;
            },
            clock);
        bool win = level.losses == 0 && doneAt >= 0;
        wins += win;
        std::printf(
            "seed %d: %s, done at %.0f s, level %d, fences %d/%d huts %d/%d cars %d/%d "
            "windmills %d/%d\n",
            static_cast<int>(seed), win ? "win" : "loss", doneAt, level.modes->currentLevel,
            level.modes->FencesCounter, level.modes->TotalFences, level.modes->HutsCounter,
            level.modes->TotalHuts, level.modes->CarsCounter, level.modes->TotalCars,
            level.modes->WindMillsCounter, level.modes->TotalWindMills);
    }
    EXPECT_GE(wins, 8);
}
