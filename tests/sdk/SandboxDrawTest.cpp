// The sandbox's ads drawn in a real (offscreen) window: banners occupy their corner of the
// screen and a full-screen ad covers the game. Skipped where no OpenGL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/PlatformModules.h"

namespace {

using Rz::SandboxAds;

struct Pixel {
    int r, g, b;
};

TEST(SandboxDrawTest, BannersAndOverlaysAreOnScreen) {
    // The last argument is 0, so a driver already set in the environment stays in force. The
    // variable has to be set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Rz::DriverAllocationsIgnored ignored;
    SandboxAds::Reset();
    Rz::Engine engine;
    Rz::Window window;
    Rz::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    if (!window.Open(options)) GTEST_SKIP() << "no OpenGL context";
    if (!Rz::InstallWindowedModules(engine, window)) GTEST_SKIP() << "no OpenGL backend";
    Rz::HeadlessRunner runner(engine);
    auto& mrec =
        SandboxAds::AddBanner(Rz::SandboxNetwork::AdMob, Rz::SandboxFormat::Mrec, "m", 300, 250, 4);
    mrec.visible = true;
    runner.RunFrames(3);

    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);
    auto grab = [&](std::vector<uint8_t>& rgba, int& w, int& h) {
        // The bytes, width and height are replaced together, and `at` holds them by reference, so
        // a second grab makes it read the new frame.
        return render->Backend().Capture(render->LastFrame(), rgba, w, h);
    };
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!grab(rgba, w, h)) GTEST_SKIP() << "the backend cannot read pixels back";
    // Rows may come bottom-up or top-down: look at both bottom-left candidates.
    auto at = [&](int x, int y) {
        // Four bytes make a pixel and rows follow each other without padding: with w = 100, the
        // point (20, 20) starts at byte (20 * 100 + 20) * 4 = 8080.
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    auto isPanel = [](Pixel p) { return p.r == 0x2E && p.g == 0x3A && p.b == 0x59; };
    // Row h - 21 mirrors row 20, since h - 1 - 20 = h - 21.
    EXPECT_TRUE(isPanel(at(20, 20)) || isPanel(at(20, h - 21)))
        << "the medium rectangle sits in the bottom-left corner";
    // Both right-hand candidates must miss, which rules out a panel stretched across the full
    // width.
    EXPECT_FALSE(isPanel(at(w - 20, 20)) || isPanel(at(w - 20, h - 21)));

    SandboxAds::OpenOverlay(Rz::SandboxNetwork::AdMob, Rz::SandboxFormat::Interstitial, "i", [] {});
    runner.RunFrames(3);
    ASSERT_TRUE(grab(rgba, w, h));
    Pixel corner = at(w - 5, 5);
    // The banner panel's channels add up to 46 + 58 + 89 = 193, so neither it nor a bright game
    // frame could pass for the dark ad.
    EXPECT_LT(corner.r + corner.g + corner.b, 80) << "the test ad covers the whole screen";
    SandboxAds::Reset();
}

}  // namespace
