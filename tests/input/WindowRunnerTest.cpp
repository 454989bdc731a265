// The windowed runner in SDL's offscreen driver; skips where no GL context can be made.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/WindowRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/ui/PlatformModules.h"

namespace Rz::Test {
namespace {

// Setup sits in SetUp rather than the constructor because a skip there also keeps the test body
// from running. The window is declared before the engine, so it is destroyed after it and outlives
// the modules that were given it.
class WindowRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the window opens, as SDL picks its video driver when video starts. A
        // driver already set in the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window.Open({1280, 720, "test", true, false, true})) GTEST_SKIP() << "no GL context";
        if (!InstallWindowedModules(engine, window)) GTEST_SKIP() << "no GL backend";
        GameObject::Create("Camera").AddComponent<Camera>();
    }
    Window window;
    Engine engine;
};

TEST_F(WindowRunnerTest, ScreenshotAfterFramesThenQuits) {
    auto path = std::filesystem::temp_directory_path() / "rz_runner_shot.png";
    // A picture left by an earlier run would satisfy the exists check below.
    std::filesystem::remove(path);
    WindowRunner runner(engine, window);
    runner.RequestScreenshot(path.string(), 4);
    // The 100 is only a ceiling: the screenshot at frame 4 ends the run, with exit code 0.
    EXPECT_EQ(runner.Run(100), 0);
    EXPECT_EQ(runner.FramesRun(), 4);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(engine.QuitRequested());
    std::filesystem::remove(path);
}

TEST_F(WindowRunnerTest, ClosingTheWindowEndsTheRunAfterThatFrame) {
    WindowRunner runner(engine, window);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before Run, so the first frame meets it. That frame is still completed, hence a count
    // of 1 and not 0.
    SDL_PushEvent(&quit);
    EXPECT_EQ(runner.Run(100), 0);
    EXPECT_EQ(runner.FramesRun(), 1);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(WindowRunnerTest, KeyAndMouseEventsReachInput) {
    WindowRunner runner(engine, window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 20;  // from the top in the window, from the bottom in the game
    SDL_PushEvent(&click);
    // Exactly one frame, because the down edges checked below would be gone after a second.
    runner.Run(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    // The y axis is flipped against the window's height: 720 - 20 = 700. The tolerance leaves room
    // for a flip that counts from pixel 719.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 700, 1.5f);
}

// A virtual game controller stands in for a device: SDL sends its plug-in, its buttons, its
// axes and its removal as it would a real pad's.
TEST_F(WindowRunnerTest, AGamePadPluggedInWhileRunningIsReadAndLetGoWhenUnplugged) {
    // The test's hidden window has no focus, and SDL holds back a pad's events without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowRunner runner(engine, window);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    // Pumps and steps by hand instead of calling Run, so that the pad can be changed between
    // frames.
    auto frame = [&] {
        runner.PumpEvents();
        engine.Frame(1.0 / 60);
    };
    frame();
    ASSERT_EQ(Input::PadCount(), 1);
    // SDL finds a joystick by instance id only if it is already open, so a non-null result also
    // shows that the runner opened the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // SDL's stick y is negative when pushed away and the game's is positive, so -32768 has to read
    // as 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    // Makes SDL take over the virtual values set above before the next pump.
    SDL_JoystickUpdate();
    frame();
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 1.f);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
    SDL_JoystickDetachVirtual(device);
    frame();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.f);
    frame();
    EXPECT_EQ(Input::PadCount(), 0);
}

}  // namespace
}  // namespace Rz::Test
