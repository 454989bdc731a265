#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/Joystick.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"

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

// Reads the stick in Update, as gameplay does.
struct Reader : Behaviour {
    RZ_COMPONENT(Reader)
    Joystick* stick = nullptr;
    float seen = -9;
    void Update() override { seen = stick->Horizontal(); }
};

// A 150-unit stick at the bottom left (centre at 120, 120 on a 1280x720 screen).
class JoystickTest : public InputTest {
  protected:
    JoystickTest() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& go = GameObject::Create("Stick");
        go.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto* rt = go.AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->anchoredPosition = {120, 120};
        rt->sizeDelta = {150, 150};
        stick = go.AddComponent<Joystick>();
    }
    const Vec2 center{120, 120};
    const float radius = 75;
    Joystick* stick;
};

TEST_F(JoystickTest, DeadZoneAndFullDeflection) {
    Input::InjectTouch(0, center + Vec2(0.1f * radius, 0), TouchPhase::Began);
    runner.RunFrames(1);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Horizontal(), 0.f);
    EXPECT_EQ(stick->Vertical(), 0.f);

    Input::InjectTouch(0, center + Vec2(radius, 0), TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.f);

    // Past the rim the stick stays at full length.
    Input::InjectTouch(0, center + Vec2(0, -3 * radius), TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.f);
    EXPECT_NEAR(glm::length(stick->Direction()), 1.f, 1e-5f);

    Input::InjectTouch(0, center + Vec2(0.5f * radius, 0.5f * radius), TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
}

TEST_F(JoystickTest, LiftZeroesInTheSameFrameAndUpdateSeesFreshValues) {
    auto* reader = GameObject::Create("Reader").AddComponent<Reader>();
    reader->stick = stick;
    Input::InjectTouch(7, center, TouchPhase::Began);
    runner.RunFrames(1);
    Input::InjectTouch(7, center - Vec2(radius, 0), TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(reader->seen, -1.f);
    Input::InjectTouch(7, center - Vec2(radius, 0), TouchPhase::Ended);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(reader->seen, 0.f);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, OnlyAFingerThatBeganOnItsAreaDrivesIt) {
    Input::InjectTouch(0, {900, 400}, TouchPhase::Began);
    runner.RunFrames(1);
    Input::InjectTouch(0, center + Vec2(radius, 0), TouchPhase::Moved);  // slides onto it
    runner.RunFrames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Horizontal(), 0.f);
    // A second finger that lands on it takes it; the first does not disturb it.
    Input::InjectTouch(1, center + Vec2(0, radius), TouchPhase::Began);
    Input::InjectTouch(0, {1000, 100}, TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.f);
}

TEST_F(JoystickTest, KeysDriveItWhenNoFingerDoes) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectKey(KeyCode::D, true);
    runner.RunFrames(1);
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-5f);
    Input::InjectKey(KeyCode::W, false);
    Input::InjectKey(KeyCode::D, false);
    Input::InjectKey(KeyCode::UpArrow, true);
    runner.RunFrames(1);
    EXPECT_EQ(stick->Vertical(), 0.f);  // arrows belong to the other stick
    stick->keys = Joystick::Keys::Arrows;
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.f);
    // Disabling it zeroes it.
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Vertical(), 0.f);
}

TEST_F(JoystickTest, DrawsARingAndAKnobThatFollowsTheFinger) {
    runner.RunFrames(1);
    auto& frame = RenderModule::Find()->LastFrame();
    ASSERT_EQ(frame.uiVertices.size(), 8u);
    Vec2 knobCentre = (frame.uiVertices[4].position + frame.uiVertices[6].position) * 0.5f;
    EXPECT_NEAR(knobCentre.x, center.x, 1e-3);
    Input::InjectTouch(0, center, TouchPhase::Began);
    runner.RunFrames(1);
    Input::InjectTouch(0, center + Vec2(radius, 0), TouchPhase::Moved);
    runner.RunFrames(1);
    Vec2 moved = (frame.uiVertices[4].position + frame.uiVertices[6].position) * 0.5f;
    EXPECT_GT(moved.x, center.x + radius * 0.4f);
    EXPECT_LE(frame.uiVertices[5].position.x, center.x + radius + 1e-3f);
}

}  // namespace
}  // namespace Rz::Test
