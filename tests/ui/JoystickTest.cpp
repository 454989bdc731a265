// The on-screen stick: fingers, keys and its drawing, with the engine's headless modules.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"

namespace Rz::Test {
namespace {

// Base for tests that need a whole engine without a window. The modules go in before a derived
// constructor creates its objects.
class HeadlessEngineTest : public ::testing::Test {
  protected:
    HeadlessEngineTest() { InstallHeadlessModules(engine); }
    // Must stay above the runner, which is constructed with it: members are built in the order
    // they are declared.
    Engine engine;
    HeadlessRunner runner{engine};
};

// Reads the stick in Update, as gameplay does.
struct Reader : Behaviour {
    RZ_COMPONENT(Reader)
    Joystick* stick = nullptr;
    // Lies outside the stick's range of -1 to 1, so a test can tell an Update that never ran from
    // a real reading.
    float seen = -9;
    void Update() override { seen = stick->Horizontal(); }
};

// A 150-unit stick at the bottom left (centre at 120, 120 on a 1280x720 screen).
class JoystickTest : public HeadlessEngineTest {
  protected:
    // The stick is put under the canvas before its rect is set up, since the anchors refer to the
    // parent's rect.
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
    // Half of the 150-unit size. Offsets in the tests are multiples of it, so a deflection can be
    // read straight from the factor.
    const float radius = 75;
    Joystick* stick;
};

TEST_F(JoystickTest, DeadZoneAndFullDeflection) {
    Input::InjectTouch(0, center + Vec2(0.1f * radius, 0), TouchPhase::Began);
    runner.RunFrames(1);
    // A touch at a tenth of the radius holds the stick but falls in the dead zone, so both axes
    // stay at exactly 0.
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
    // This point is 0.71 of the radius from the centre, inside the rim, and comes through
    // unchanged: the dead zone is not subtracted from larger deflections.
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
    // Reader sees the move in the same frame, so the stick has to take its input before Update
    // runs.
    EXPECT_FLOAT_EQ(reader->seen, -1.f);
    // The finger lifts at the rim, not at the centre, so the 0 that follows must come from the
    // lift and not from the position.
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
    // The owner of the stick is settled when a touch begins; moving onto the area later does not
    // count.
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Horizontal(), 0.f);
    // A second finger that lands on it takes it; the first does not disturb it.
    Input::InjectTouch(1, center + Vec2(0, radius), TouchPhase::Began);
    // Moves the first finger in the same frame in which the second one lands, to show that its
    // position is not mixed in.
    Input::InjectTouch(0, {1000, 100}, TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.f);
}

TEST_F(JoystickTest, KeysDriveItWhenNoFingerDoes) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectKey(KeyCode::D, true);
    runner.RunFrames(1);
    // Two keys together would give (1, 1); scaled to length 1 that is 0.707 on each axis, so a
    // diagonal is no stronger than a single key.
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-5f);
    Input::InjectKey(KeyCode::W, false);
    Input::InjectKey(KeyCode::D, false);
    Input::InjectKey(KeyCode::UpArrow, true);
    runner.RunFrames(1);
    EXPECT_EQ(stick->Vertical(), 0.f);  // arrows belong to the other stick
    // UpArrow is still held from before, so changing the key set is enough for the next frame to
    // pick it up.
    stick->keys = Joystick::Keys::Arrows;
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.f);
    // Disabling it zeroes it.
    stick->SetEnabled(false);
    // No frame runs in between: disabling clears the value at once.
    EXPECT_EQ(stick->Vertical(), 0.f);
}

TEST_F(JoystickTest, DrawsARingAndAKnobThatFollowsTheFinger) {
    runner.RunFrames(1);
    // Kept as a reference and read again after later frames, so it relies on LastFrame giving the
    // same object each time.
    auto& frame = RenderModule::Find()->LastFrame();
    // Two quads of four vertices: the ring first, then the knob at 4 to 7.
    ASSERT_EQ(frame.uiVertices.size(), 8u);
    // Vertices 4 and 6 are opposite corners, so their mean is the centre of the knob.
    Vec2 knobCentre = (frame.uiVertices[4].position + frame.uiVertices[6].position) * 0.5f;
    EXPECT_NEAR(knobCentre.x, center.x, 1e-3);
    Input::InjectTouch(0, center, TouchPhase::Began);
    runner.RunFrames(1);
    Input::InjectTouch(0, center + Vec2(radius, 0), TouchPhase::Moved);
    runner.RunFrames(1);
    Vec2 moved = (frame.uiVertices[4].position + frame.uiVertices[6].position) * 0.5f;
    EXPECT_GT(moved.x, center.x + radius * 0.4f);
    // At full deflection the knob's edge must stay within the rim at x = 120 + 75 = 195.
    EXPECT_LE(frame.uiVertices[5].position.x, center.x + radius + 1e-3f);
}

}  // namespace
}  // namespace Rz::Test
