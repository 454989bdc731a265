// Pictures of the level for the documentation, taken with OpenGL in a window (Xvfb will do):
//   RZ_SCREENSHOT_DIR=docs xvfb-run -a -s "-screen 0 1280x720x24" test_gameplay
//       --gtest_filter='Screenshots.*'
// Skipped without that variable or without a display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FullLevel.h"
#include "app/Autoplay.h"
#include "gameplay/destruction.h"
#include "platform/render/RenderModule.h"

using namespace GameplayTest;

TEST(Screenshots, StartGrowthMidLevelAndObjectivesDone) {
    const char* dir = std::getenv("RZ_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "RZ_SCREENSHOT_DIR is not set";
    Rz::Window window;
    Rz::WindowOptions options;
    options.vsync = false;
    if (!window.Open(options)) GTEST_SKIP() << "no display for an OpenGL window";
    FullLevel level(2, &window);
    ASSERT_TRUE(level.ok);
    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);
    Autoplay::Install(*level.engine, 2);
    const std::string out(dir);

    level.runner->RunSeconds(1.0);
    EXPECT_TRUE(render->SaveScreenshot(out + "/rampage-start.png"));

    // The first growth: its ring wave a quarter of a second out, the level label popping in.
    level.runner->RunUntil([&] { return level.modes->currentLevel >= 1; }, 120);
    level.runner->RunSeconds(0.25);
    EXPECT_TRUE(render->SaveScreenshot(out + "/rampage-growth.png"));

    // Mid-level: wait for a moment with chunks in the air, a few seconds after the car level.
    level.runner->RunUntil([&] { return level.modes->currentLevel >= 2; }, 120);
    level.runner->RunSeconds(3);
    auto chunksFlying = [] {
        int n = 0;
        for (auto* d : Rz::FindObjectsOfType<destruction>())
            if (d->IsCrushed()) ++n;
        return n >= 2;
    };
    level.runner->RunUntil(chunksFlying, 20);
    level.runner->RunFrames(6);
    EXPECT_TRUE(render->SaveScreenshot(out + "/rampage-mid.png"));

    level.runner->RunUntil([&] { return level.modes->RampageObjectivesCount == 0; }, 150);
    level.runner->RunSeconds(1.0);
    EXPECT_TRUE(render->SaveScreenshot(out + "/rampage-objectives-done.png"));
}
