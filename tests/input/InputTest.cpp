/*
 * Drives the input layer the way a platform would: raw events go in through the static Inject
 * calls, whole frames run headlessly, and the reads show what game code would see. Each test
 * therefore follows the order inject, run, read. Down and up edges and the closing touch phases
 * last a single frame, so several tests run one more frame just to see them disappear. The fixture
 * gives each test its own engine with the headless modules installed, while the last test leaves
 * them out to show what reads return then.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // The members are built before this body runs, so the modules go into a finished engine and
    // before any frame.
    InputTest() { InstallHeadlessModules(engine); }
    Engine engine;
    // Declared after the engine because it is built from it; members are constructed in
    // declaration order.
    HeadlessRunner runner{engine};
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::InjectTouch(4, {100, 200}, TouchPhase::Began);
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // Nothing is injected for finger 4 here: a touch that gets no event stays listed and turns
    // Stationary.
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(4, {130, 260}, TouchPhase::Moved);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: (130 - 100, 260 - 200) = (30, 60).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 60));
    Input::InjectTouch(4, {140, 270}, TouchPhase::Ended);
    runner.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(140, 270));
    // An ended touch stays readable for one frame, with its final position, and is dropped in the
    // next.
    runner.RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);  // out of range: a blank touch
}

// Press and release are both queued before the frame, yet they must not cancel out. The release is
// held back one frame, so code that polls once a frame still sees the tap; that is why GetKey
// reads true in the first frame although the key is already up.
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
    // Finger 0 still fills index 0 during its Ended frame, so three touches are listed: one
    // ending, one resting, one new.
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    runner.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // With finger 0 gone the others move down an index. An index is good for one frame only; a
    // finger is followed across frames by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MouseIsFingerMinusOneWhileHeld) {
    Input::InjectMouseMove({50, 60});
    // Moving with no button held updates the position but makes no touch.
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
    // By now the left button's ended touch has been dropped as well, so a count of 0 speaks for
    // the right button alone.
    runner.RunFrames(2);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, LostFocusReleasesEverything) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectTouch(0, {1, 1}, TouchPhase::Began);
    runner.RunFrames(1);
    // No release events are injected; ReleaseAll produces them for whatever is held. Touches
    // finish as Canceled rather than Ended, so a reader can tell an interrupted touch from a
    // completed one.
    InputModule::Find()->ReleaseAll();
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, PadButtonsGoDownHeldUpAcrossFramesAndAQuickTapIsNotLost) {
    EXPECT_EQ(Input::PadCount(), 0);
    Input::InjectPadConnected(7, true);
    // The button follows the connection within the same batch, so events have to be applied in the
    // order they were injected.
    Input::InjectPadButton(7, PadButton::A, true);
    runner.RunFrames(1);
    EXPECT_EQ(Input::PadCount(), 1);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    Input::InjectPadButton(7, PadButton::A, false);
    // Start pressed and let go within one frame: down now, up the next, and A is not held up.
    Input::InjectPadButton(7, PadButton::Start, true);
    Input::InjectPadButton(7, PadButton::Start, false);
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
    EXPECT_FALSE(Input::GetPadButton(PadButton::Start));
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetPadButtonUp(PadButton::Start));
}

TEST_F(InputTest, PadAxesHaveDeadZonesAndTheFurthestPushedPadCounts) {
    // The expected values fit a dead zone of 0.2 on sticks and 0.1 on triggers, with the remaining
    // travel stretched back to the full range: a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, a
    // trigger at 0.55 gives (0.55 - 0.1) / 0.9 = 0.5. Beyond that, 1.4 is cut to 1, a negative
    // trigger reads 0, and NaN reads 0 instead of spreading into game code.
    struct Case {
        PadAxis axis;
        float raw, read;
    } cases[] = {
        {PadAxis::LeftX, 0.15f, 0.f},         {PadAxis::LeftX, 0.6f, 0.5f},
        {PadAxis::LeftX, -1.f, -1.f},         {PadAxis::LeftY, -0.2f, 0.f},
        {PadAxis::RightY, 1.4f, 1.f},         {PadAxis::LeftTrigger, 0.05f, 0.f},
        {PadAxis::RightTrigger, 0.55f, 0.5f}, {PadAxis::RightTrigger, -0.5f, 0.f},
        {PadAxis::LeftX, std::nanf(""), 0.f},
    };
    Input::InjectPadConnected(1, true);
    for (const Case& c : cases) {
        Input::InjectPadAxis(1, c.axis, c.raw);
        runner.RunFrames(1);
        EXPECT_NEAR(Input::GetPadAxis(c.axis), c.read, 1e-5f) << c.raw;
    }
    // A second pad pushing the other way further wins; let go, the first counts again.
    Input::InjectPadAxis(1, PadAxis::LeftX, 0.6f);
    Input::InjectPadConnected(2, true);
    Input::InjectPadAxis(2, PadAxis::LeftX, -1.f);
    Input::InjectPadButton(2, PadButton::X, true);
    runner.RunFrames(1);
    EXPECT_EQ(Input::PadCount(), 2);
    // Pads are compared by how far they are pushed, not by signed value: |-1| beats 0.5, whereas a
    // plain maximum would pick 0.5.
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), -1.f);
    EXPECT_TRUE(Input::GetPadButton(PadButton::X));
    Input::InjectPadAxis(2, PadAxis::LeftX, 0.f);
    runner.RunFrames(1);
    // The first pad's 0.6 was not injected again; its state is kept per pad and counts once the
    // other is at rest.
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.5f);
}

TEST_F(InputTest, AnUnpluggedPadLetsGoOfEverythingAndLateEventsAreIgnored) {
    Input::InjectPadConnected(3, true);
    Input::InjectPadButton(3, PadButton::RightShoulder, true);
    Input::InjectPadAxis(3, PadAxis::RightTrigger, 1.f);
    runner.RunFrames(1);
    // Unplugging has to act as a release, since no button-up or centring event will follow from
    // the device.
    Input::InjectPadConnected(3, false);
    Input::InjectPadButton(3, PadButton::B, true);  // after the pad went: dropped
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.f);
    EXPECT_EQ(Input::PadCount(), 0);
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetPadButtonUp(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    // A pad never announced is not read; plugged in again, it starts from rest.
    Input::InjectPadButton(9, PadButton::A, true);
    Input::InjectPadConnected(3, true);
    runner.RunFrames(1);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::PadCount(), 1);
    // The shoulder button was held when pad 3 went away, so this shows the old state is not
    // brought back on reconnection.
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
}

TEST_F(InputTest, APadPressIsTakenOnceAFrameAndLostFocusReleasesThePads) {
    Input::InjectPadConnected(1, true);
    Input::InjectPadButton(1, PadButton::Start, true);
    Input::InjectPadAxis(1, PadAxis::LeftX, 1.f);
    runner.RunFrames(1);
    // Taking a press uses it up for the rest of the frame, so that two readers cannot both act on
    // it. Plain GetPadButtonDown reads are not affected.
    EXPECT_TRUE(Input::TakePadButtonDown(PadButton::Start));
    EXPECT_FALSE(Input::TakePadButtonDown(PadButton::Start));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));  // still reads down
    EXPECT_FALSE(Input::TakePadButtonDown(PadButton::A));
    InputModule::Find()->ReleaseAll();
    runner.RunFrames(1);
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.f);
    EXPECT_EQ(Input::PadCount(), 1);  // still plugged in
}

// A plain TEST, because the fixture's constructor would install the modules. The injected key has
// no effect, and reads give false or zero.
TEST(InputWithoutModule, ReadsAreEmpty) {
    Engine engine;
    Input::InjectKey(KeyCode::A, true);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PadCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.f);
}

}  // namespace
}  // namespace Rz::Test
