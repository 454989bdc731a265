// The vehicle package in play: the on-screen pedals, arrows and boost (several fingers at
// once), the engine sound and its switch, the object pool and the off-screen indicators.

#include <gtest/gtest.h>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/packages/CarController.h"
#include "platform/packages/CarTouchControls.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/OffScreenIndicator.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Rz::Test {
namespace {

// Sets up the engine, physics and input on flat ground. Tests inject touches, keys or pad values,
// run a few frames so that they are picked up, and then read what the car was told to do.
class CarControlsTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
    PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>());
    InputModule& input = engine.AddModule(std::make_unique<InputModule>());

    CarControlsTest() {
        GameObject& g = GameObject::Create("Ground");
        // A box 1 unit high centred at -0.5 has its top at y = 0. It is 600 units wide so that
        // cars driven for seconds stay on it.
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>()->SetSize({600, 1, 600});
    }
    CarController& PlayerCar() {
        GameObject& go = GameObject::Create("Car");
        go.SetTag("Player");
        go.GetTransform().SetPosition({0, 0.3f, 0});
        auto* box = go.AddComponent<BoxCollider>();
        box->SetSize({1.8f, 0.6f, 4});
        box->SetCenter({0, 0.9f, 0});
        go.AddComponent<Rigidbody>()->SetMass(1200);
        // Switched off while the controller is added, so playerVehicle is already true when the
        // controller is first enabled. That is the moment at which a player car registers itself.
        go.SetActive(false);
        auto* car = go.AddComponent<CarController>();
        car->playerVehicle = true;
        go.SetActive(true);
        // Lets the car drop and come to rest before a test drives it.
        runner.RunSeconds(1);
        return *car;
    }
    // A 120-unit square button with its centre at `at` on the 1280x720 canvas.
    GameObject& Button(const char* name, Vec2 at) {
        GameObject& b = GameObject::Create(name);
        // Needs canvas to be set, so buttons may only be made after Controls has created it.
        b.GetTransform().SetParent(&canvas->GetTransform(), false);
        auto& rt = RectTransform::Of(b);
        // Both anchors at the corner (0, 0) make the position below count from there, so a touch
        // at the same numbers hits the middle of the button.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.anchoredPosition = at;
        rt.sizeDelta = {120, 120};
        b.AddComponent<Image>();
        return b;
    }
    // The buttons do not overlap: each reaches 60 units from its centre, so Left covers x from 40
    // to 160 and Right from 190 to 310. A touch at a centre therefore presses exactly one.
    CarTouchControls& Controls() {
        canvas = &GameObject::Create("Controls");
        canvas->AddComponent<Canvas>();
        auto* c = canvas->AddComponent<CarTouchControls>();
        c->leftArrow = &Button("Left", {100, 100});
        c->rightArrow = &Button("Right", {250, 100});
        c->brakePedal = &Button("Brake", {1030, 100});
        c->gasPedal = &Button("Gas", {1180, 100});
        c->boostButton = &Button("Boost", {1180, 260});
        return *c;
    }
    GameObject* canvas = nullptr;
};

TEST_F(CarControlsTest, APlayerCarRegistersItselfWhenSwitchedOn) {
    CarController& car = PlayerCar();
    EXPECT_EQ(VehicleRegistry::PlayerVehicle(), &car);
    EXPECT_TRUE(car.canControl);
}

TEST_F(CarControlsTest, TwoFingersSteerAndAccelerateAtOnceAndLettingGoHandsBack) {
    CarController& car = PlayerCar();
    CarTouchControls& controls = Controls();
    Input::InjectTouch(1, {1180, 100}, TouchPhase::Began);  // gas
    Input::InjectTouch(2, {250, 100}, TouchPhase::Began);   // right arrow
    // The two touches have different ids, so both are held together and neither replaces the
    // other.
    runner.RunFrames(2);
    EXPECT_TRUE(controls.Current().gas);
    EXPECT_TRUE(controls.Current().right);
    EXPECT_FLOAT_EQ(car.Throttle(), 1.f);
    EXPECT_FLOAT_EQ(car.Steer(), 1.f);
    // Only the alpha is compared, which is enough to see that the pressed colour was put on the
    // pedal.
    EXPECT_FLOAT_EQ(controls.gasPedal->GetComponent<Image>()->color.a, controls.pressedColor.a);
    runner.RunSeconds(2);
    EXPECT_GT(car.ForwardSpeed(), 5.f);
    const float heading = car.GetTransform().Forward().x;
    EXPECT_GT(heading, 0.1f);  // turned right
    // The boost with a third finger.
    Input::InjectTouch(3, {1180, 260}, TouchPhase::Began);
    runner.RunFrames(2);
    EXPECT_TRUE(car.useNOS);
    Input::InjectTouch(1, {1180, 100}, TouchPhase::Ended);
    Input::InjectTouch(2, {250, 100}, TouchPhase::Ended);
    Input::InjectTouch(3, {1180, 260}, TouchPhase::Ended);
    runner.RunFrames(2);
    // Lifting the fingers sets the controls back to zero once; the check after it shows that they
    // are not written again.
    EXPECT_FLOAT_EQ(car.Throttle(), 0.f);
    EXPECT_FLOAT_EQ(car.Steer(), 0.f);
    EXPECT_FALSE(car.useNOS);
    // Nobody touching: what code sets stays.
    car.SetThrottle(0.4f);
    // If the controls wrote their idle state each frame, the 0.4 set by code would be gone by now.
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(car.Throttle(), 0.4f);
}

TEST_F(CarControlsTest, TheBrakePedalBrakesThenReverses) {
    CarController& car = PlayerCar();
    Controls();
    // Gives the car forward speed first, so the pedal has something to brake. Four seconds then
    // carry it through zero into reverse, which is the negative speed checked below.
    car.SetThrottle(1);
    runner.RunSeconds(2);
    car.SetThrottle(0);
    Input::InjectTouch(1, {1030, 100}, TouchPhase::Began);
    runner.RunSeconds(4);
    EXPECT_LT(car.ForwardSpeed(), -1.f);
    Input::InjectTouch(1, {1030, 100}, TouchPhase::Ended);
}

// What a game pad (and a key beside it) asks of the car: a table of held controls.
TEST_F(CarControlsTest, AGamePadDrivesBrakesSteersAndBoostsTheCar) {
    struct Pad {
        float gasTrigger = 0, brakeTrigger = 0, stickX = 0;
        std::vector<PadButton> buttons;
        std::vector<KeyCode> keys;
    };
    // Each row lists what is held and what the car should then be told. The brake alone gives
    // throttle -1 with no brake, as the car hardly moves here, but gas and brake together give 1
    // and 1. The partial values fit a dead zone that is cut off with the rest stretched to 1: for
    // the trigger (0.55 - 0.1) / 0.9 = 0.5, for the stick (0.6 - 0.2) / 0.8 = 0.5.
    struct Case {
        const char* what;
        Pad pad;
        float throttle, brake, steer;
        bool boost;
    } cases[] = {
        {"right trigger", {1, 0, 0, {}, {}}, 1, 0, 0, false},
        {"half a trigger", {0.55f, 0, 0, {}, {}}, 0.5f, 0, 0, false},
        {"left trigger brakes, then reverses", {0, 1, 0, {}, {}}, -1, 0, 0, false},
        {"both triggers brake", {1, 1, 0, {}, {}}, 1, 1, 0, false},
        {"A and B", {0, 0, 0, {PadButton::A, PadButton::B}, {}}, 1, 1, 0, false},
        {"B alone", {0, 0, 0, {PadButton::B}, {}}, -1, 0, 0, false},
        {"stick left", {0, 0, -0.6f, {}, {}}, 0, 0, -0.5f, false},
        {"stick in its dead zone", {0, 0, 0.1f, {PadButton::A}, {}}, 1, 0, 0, false},
        {"d-pad wins over the stick", {0, 0, -1, {PadButton::DPadRight}, {}}, 0, 0, 1, false},
        {"X boosts", {1, 0, 0, {PadButton::X}, {}}, 1, 0, 0, true},
        {"right shoulder boosts", {0, 0, 0, {PadButton::RightShoulder}, {}}, 0, 0, 0, true},
        {"a key wins over the pad", {0, 1, 1, {}, {KeyCode::W, KeyCode::A}}, 1, 0, -1, false},
    };
    // One car serves all the rows, so speed carries over from row to row; three frames each keep
    // it small.
    CarController& car = PlayerCar();
    Input::InjectPadConnected(5, true);
    for (const Case& c : cases) {
        // The axes are written for every row, zeros included, so nothing is left from the row
        // before. Buttons and keys are only pressed here, so they have to be released at the end
        // of the loop.
        Input::InjectPadAxis(5, PadAxis::RightTrigger, c.pad.gasTrigger);
        Input::InjectPadAxis(5, PadAxis::LeftTrigger, c.pad.brakeTrigger);
        Input::InjectPadAxis(5, PadAxis::LeftX, c.pad.stickX);
        for (PadButton b : c.pad.buttons)
            Input::InjectPadButton(5, b, true);
        for (KeyCode k : c.pad.keys)
            Input::InjectKey(k, true);
        runner.RunFrames(3);
        EXPECT_NEAR(car.Throttle(), c.throttle, 1e-5f) << c.what;
        EXPECT_NEAR(car.Brake(), c.brake, 1e-5f) << c.what;
        EXPECT_NEAR(car.Steer(), c.steer, 1e-5f) << c.what;
        EXPECT_EQ(car.useNOS, c.boost) << c.what;
        for (PadButton b : c.pad.buttons)
            Input::InjectPadButton(5, b, false);
        for (KeyCode k : c.pad.keys)
            Input::InjectKey(k, false);
    }
    // Let go of everything: the car is handed back once, and code drives it again.
    Input::InjectPadAxis(5, PadAxis::RightTrigger, 0);
    // The last row leaves this trigger and the stick at 1, so they must be zeroed before the car
    // counts as let go.
    Input::InjectPadAxis(5, PadAxis::LeftTrigger, 0);
    Input::InjectPadAxis(5, PadAxis::LeftX, 0);
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(car.Throttle(), 0.f);
    EXPECT_FALSE(car.useNOS);
    car.SetThrottle(0.4f);
    car.useNOS = true;
    // With the pad connected but idle, both values set by code must last. A pad that kept writing
    // zeros would clear them.
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(car.Throttle(), 0.4f);
    EXPECT_TRUE(car.useNOS);
}

TEST_F(CarControlsTest, ThePadDrivesTheCarAndUnpluggingItMidTurnLetsGo) {
    CarController& car = PlayerCar();
    Input::InjectPadConnected(1, true);
    Input::InjectPadAxis(1, PadAxis::RightTrigger, 1.f);
    Input::InjectPadAxis(1, PadAxis::LeftX, 1.f);
    runner.RunSeconds(2);
    EXPECT_GT(car.ForwardSpeed(), 5.f);
    EXPECT_GT(car.GetTransform().Forward().x, 0.1f);  // turned right
    // The axes are not reset first: the pad goes away with its trigger and stick still at 1, and
    // the car must drop those values by itself.
    Input::InjectPadConnected(1, false);
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(car.Throttle(), 0.f);
    EXPECT_FLOAT_EQ(car.Steer(), 0.f);
}

TEST_F(CarControlsTest, TheEngineSoundRisesWithSpeedAndStopsWhenSwitchedOff) {
    // Added before the car is made, so that the controller finds audio when it starts. The null
    // backend needs no sound device.
    engine.AddModule(std::make_unique<AudioModule>(AudioBackendKind::Null));
    CarController& car = PlayerCar();
    AudioSource* sound = car.EngineSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->loop);
    // Taken at rest as the base for the comparison, so the test does not depend on a fixed idle
    // pitch.
    const float idle = sound->pitch;
    car.SetThrottle(1);
    runner.RunSeconds(3);
    EXPECT_GT(sound->pitch, idle + 0.5f);
    EXPECT_LT(car.EnginePitch(0, 0), car.EnginePitch(car.maxSpeed, 1));
    car.SetEngineAudio(false);
    EXPECT_FALSE(sound->IsPlaying());
    // Further frames make sure that the car's own update does not start the sound again.
    runner.RunFrames(5);
    EXPECT_FALSE(sound->IsPlaying());
    car.SetEngineAudio(true);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST(OffScreenIndicatorEdge, PointsOffScreenOrBehindLandOnTheEdge) {
    const Vec2 screen{1280, 720};
    Vec2 at;
    // A point in front of the camera and on the screen needs no indicator, so the answer is false
    // and the output is not looked at.
    EXPECT_FALSE(OffScreenIndicatorRenderer::EdgePoint({640, 360, 10}, screen, 40, at));
    ASSERT_TRUE(OffScreenIndicatorRenderer::EdgePoint({2000, 360, 10}, screen, 40, at));
    // The margin is 40, so the right edge lies at 1280 - 40 = 1240. The point is level with the
    // screen's centre, so y stays at 360.
    EXPECT_NEAR(at.x, 1240, 1e-3f);
    EXPECT_NEAR(at.y, 360, 1e-3f);
    ASSERT_TRUE(OffScreenIndicatorRenderer::EdgePoint({640, -500, 10}, screen, 40, at));
    EXPECT_NEAR(at.y, 40, 1e-3f);
    // Behind the camera a point straight ahead on screen is shown at the bottom edge.
    ASSERT_TRUE(OffScreenIndicatorRenderer::EdgePoint({640, 500, -10}, screen, 40, at));
    // The negative depth puts the point behind the camera, which turns its direction from the
    // centre around: 500 is above the centre at 360, so the marker goes down, to the margin at 40.
    EXPECT_NEAR(at.y, 40, 1e-3f);
}

TEST_F(CarControlsTest, ThePoolHandsOutParkedCopiesFirst) {
    GameObject& templ = GameObject::Create("Template");
    // The template itself stays switched off; the copies are switched on when they are handed out,
    // as checked below.
    templ.SetActive(false);
    GameObject& a = ObjectPool::Spawn(templ, {1, 2, 3}, Quat{1, 0, 0, 0});
    GameObject& b = ObjectPool::Spawn(templ, {0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_EQ(ObjectPool::ActiveCount(templ), 2);
    ObjectPool::Despawn(a);
    ObjectPool::Despawn(a);  // twice is once
    // Parking the same copy twice must not list it twice, or two later spawns could hand out the
    // same object.
    EXPECT_EQ(ObjectPool::ParkedCount(templ), 1);
    // Compares addresses: the parked copy itself has to come back, moved to the new position,
    // rather than a new one.
    EXPECT_EQ(&ObjectPool::Spawn(templ, {5, 5, 5}, Quat{1, 0, 0, 0}), &a);
    EXPECT_EQ(a.GetTransform().Position(), Vec3(5, 5, 5));
    // A copy destroyed with its scene is forgotten; an object from elsewhere is destroyed.
    Destroy(b);
    // The count is read after a frame because the destruction is not finished before then. Only
    // the reused copy is left.
    runner.RunFrames(1);
    EXPECT_EQ(ObjectPool::ActiveCount(templ), 1);
    // The reference turns empty once the object is destroyed, so it can be tested afterwards; a
    // plain pointer would dangle.
    Ref<GameObject> stranger(&GameObject::Create("Stranger"));
    ObjectPool::Despawn(*stranger);
    runner.RunFrames(1);
    EXPECT_FALSE(stranger);
}

}  // namespace
}  // namespace Rz::Test
