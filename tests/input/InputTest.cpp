#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/PlatformModules.h"

namespace Rz::Test {
namespace {

class InputTest : public ::testing::Test {
  protected:
    InputTest() { InstallHeadlessModules(engine); }
    Engine engine;
    HeadlessRunner runner{engine};
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::InjectTouch(4, {100, 200}, TouchPhase::Began);
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(4, {130, 260}, TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 60));
    Input::InjectTouch(4, {140, 270}, TouchPhase::Ended);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(140, 270));
    runner.RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);  // out of range: a blank touch
}

TEST_F(InputTest, TapWithinOneFrameIsSeenDownThenUp) {
    Input::InjectTouch(0, {10, 10}, TouchPhase::Began);
    Input::InjectTouch(0, {10, 10}, TouchPhase::Ended);
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectKey(KeyCode::Space, false);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    runner.RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndIds) {
    Input::InjectTouch(0, {1, 1}, TouchPhase::Began);
    Input::InjectTouch(1, {2, 2}, TouchPhase::Began);
    runner.RunFrames(1);
    Input::InjectTouch(0, {1, 1}, TouchPhase::Ended);
    Input::InjectTouch(2, {3, 3}, TouchPhase::Began);
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MouseIsFingerMinusOneWhileHeld) {
    Input::InjectMouseMove({50, 60});
    runner.RunFrames(1);
    EXPECT_EQ(Input::MousePosition(), Vec2(50, 60));
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectMouseButton(0, true, {50, 60});
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    Input::InjectMouseMove({80, 60});
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Input::InjectMouseButton(0, false, {80, 60});
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The right button is no finger.
    Input::InjectMouseButton(1, true, {0, 0});
    runner.RunFrames(2);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, LostFocusReleasesEverything) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectTouch(0, {1, 1}, TouchPhase::Began);
    runner.RunFrames(1);
    InputModule::Find()->ReleaseAll();
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputWithoutModule, ReadsAreEmpty) {
    Engine engine;
    Input::InjectKey(KeyCode::A, true);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace Rz::Test
