// The bot playing the level built from its prefabs, through physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "FullLevel.h"
#include "app/Autoplay.h"
#include "app/autoplay/RandomPilot.h"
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

// The random player holds each input for 0.2-0.9 s and repeats itself for a seed.
TEST(RandomPilot, HoldsEachInputForAWhileAndRepeatsForASeed) {
    RandomPilot a(7), b(7), other(8);
    const double frame = 1.0 / 60;
    double changedAt = 0, longest = 0, shortest = 1e9;
    Rz::Vec2 last{-9};
    int differ = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        const double now = i * frame;
        a.Update(now), b.Update(now), other.Update(now);
        ASSERT_EQ(a.Move(), b.Move());
        ASSERT_EQ(a.Turn(), b.Turn());
        ASSERT_EQ(a.TakeButtonPress(), b.TakeButtonPress());
        differ += a.Move() != other.Move();
        EXPECT_LE(glm::length(a.Move()), 1.0001f);
        if (a.Move() != last) {
            if (i > 0 && now - changedAt < 5) {
                longest = std::max(longest, now - changedAt);
                shortest = std::min(shortest, now - changedAt);
            }
            changedAt = now, last = a.Move();
        }
    }
    EXPECT_GT(differ, 1000);
    EXPECT_GE(shortest, RandomPilot::kMinHold - frame);
    // Two holds in a row may draw the same (let-go) stick, so allow for a run of two.
    EXPECT_LE(longest, 2 * RandomPilot::kMaxHold + frame);
    EXPECT_GE(longest, RandomPilot::kMaxHold * 0.8);
}

// The random player's input moves the tornado; its result line names the pilot and, once it
// got there, the second of the last objective.
TEST(RandomPilot, PlaysTheLevelAndReportsIt) {
    FullLevel level(5);
    ASSERT_TRUE(level.ok);
    Autoplay::Install(*level.engine, 5, Autoplay::Pilot::Random);
    const Rz::Vec3 start = level.tornado->GetTransform().Position();
    level.runner->RunSeconds(6);
    EXPECT_GT(glm::length(level.tornado->GetTransform().Position() - start), 10.f);
    const std::string line = Autoplay::ResultLine();
    EXPECT_NE(line.find("\"pilot\":\"random\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"lastObjectiveSecond\":null"), std::string::npos) << line;
    // Cut short, the line says where the level stood: its seconds so far and the map's totals.
    EXPECT_NE(line.find("\"reason\":\"unfinished\""), std::string::npos) << line;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, std::regex("\"seconds\":(-?\\d+)"))) << line;
    EXPECT_GE(std::stoi(m[1]), 4) << line;
    EXPECT_LE(std::stoi(m[1]), 6) << line;
    ASSERT_TRUE(std::regex_search(line, m, std::regex("\"fencesTotal\":(\\d+)"))) << line;
    EXPECT_GT(std::stoi(m[1]), 0) << line;
}
