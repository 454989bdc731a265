/*
 * Drives cars through a headless engine with physics and checks how fast they go, where they end
 * up and who controls them. A test lays the ground, builds its cars, sets pedals and steering,
 * then steps the runner before it reads anything back. Later tests put the player registry, the
 * keyboard, the camera rig, the waypoint driver and scene files on top of the same car. The
 * registry is reached through static calls, so registering one car changes another car's
 * canControl.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/packages/CarAIDriver.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/SceneFiles.h"

namespace Rz::Test {
namespace {

class VehicleTest : public ::testing::Test {
  protected:
    // Declaration order matters here: the runner and the physics module are both built from the
    // engine, so it must be constructed before them and destroyed after them. The engine owns the
    // physics module, and this member is just a reference to it.
    Engine engine;
    HeadlessRunner runner{engine};
    PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>());

    void Ground() {
        // The box is 1 thick and centred at y = -0.5, which puts its top face at y = 0, the height
        // the car positions assume. It reaches 300 units each way, far beyond what a test drives.
        GameObject& g = GameObject::Create("Ground");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>()->SetSize({600, 1, 600});
    }
    // A 1,200 kg car resting on its wheels at `at`, facing +z.
    CarController& Car(Vec3 at = {0, 0.3f, 0}) {
        GameObject& go = GameObject::Create("Car");
        go.SetTag("Player");
        go.GetTransform().SetPosition(at);
        auto* body = go.AddComponent<BoxCollider>();
        body->SetSize({1.8f, 0.6f, 4});
        // The box spans 0.6 to 1.2 above the car's origin, which leaves room for the wheels and
        // springs beneath it.
        body->SetCenter({0, 0.9f, 0});
        go.AddComponent<Rigidbody>()->SetMass(1200);
        auto* car = go.AddComponent<CarController>();
        // This steps the whole world, not just the new car, so cars built earlier live through
        // that second too. Set throttles after the last Car() call, or the earlier cars get a head
        // start.
        runner.RunSeconds(1);  // settle on the springs
        return *car;
    }
};

TEST_F(VehicleTest, RestsOnItsWheelsAndAcceleratesOnFlatGround) {
    Ground();
    CarController& car = Car();
    EXPECT_EQ(car.WheelsOnGround(), 4);
    EXPECT_NEAR(car.ForwardSpeed(), 0, 0.05f);
    const float y = car.GetTransform().Position().y;
    EXPECT_GT(y, 0);  // the chassis does not touch the ground
    car.SetThrottle(1);
    runner.RunSeconds(3);
    EXPECT_GT(car.ForwardSpeed(), 15);
    EXPECT_GT(car.GetTransform().Position().z, 15);
    EXPECT_NEAR(car.GetTransform().Position().x, 0, 0.5f);
    EXPECT_EQ(car.WheelsOnGround(), 4);
}

TEST_F(VehicleTest, TurnsWithTheSteeringAndStopsWithTheBrake) {
    Ground();
    CarController& car = Car();
    car.SetThrottle(0.6f);
    runner.RunSeconds(1.5);
    car.SetSteer(1);
    runner.RunSeconds(0.6);
    const Vec3 heading = car.GetTransform().Forward();
    // A forward x of 0.3 is a turn of about 17 degrees away from +z.
    EXPECT_GT(heading.x, 0.3f);  // turning right, towards +x
    EXPECT_GT(car.GetTransform().Position().x, 0.3f);
    car.SetSteer(-1);
    // The left turn lasts twice as long as the right one, because it first has to undo the heading
    // gained there.
    runner.RunSeconds(1.2);
    EXPECT_LT(car.GetTransform().Forward().x, heading.x - 0.3f);  // and back left

    // Steering and throttle are cleared so that the brake works alone. It stays held for the extra
    // second below, where a brake that pushed the car into reverse would show up as movement.
    car.SetSteer(0);
    car.SetThrottle(0);
    car.SetBrake(1);
    EXPECT_TRUE(runner.RunUntil([&] { return std::abs(car.ForwardSpeed()) < 0.1f; }, 4));
    const Vec3 stopped = car.GetTransform().Position();
    runner.RunSeconds(1);
    EXPECT_LT(glm::length(car.GetTransform().Position() - stopped), 0.05f);
}

TEST_F(VehicleTest, BoostIsFasterAndNoControlMeansNoDrive) {
    Ground();
    // The lanes are 10 apart and a car is 1.8 wide, so the three can drive straight ahead without
    // touching.
    CarController& plain = Car({-5, 0.3f, 0});
    CarController& boosted = Car({5, 0.3f, 0});
    CarController& idle = Car({15, 0.3f, 0});
    boosted.useNOS = true;
    idle.canControl = false;
    for (CarController* c : {&plain, &boosted, &idle})
        c->SetThrottle(1);
    runner.RunSeconds(2);
    // A ratio keeps the check independent of the car's tuning: if the plain car does 10, the
    // boosted one must pass 14.
    EXPECT_GT(boosted.ForwardSpeed(), plain.ForwardSpeed() * 1.4f);
    EXPECT_LT(std::abs(idle.ForwardSpeed()), 0.05f);
}

TEST_F(VehicleTest, RegistryHandsControlToThePlayerVehicle) {
    Ground();
    CarController& a = Car({-5, 0.3f, 0});
    CarController& b = Car({5, 0.3f, 0});
    VehicleRegistry::RegisterPlayerVehicle(a, true);
    EXPECT_EQ(VehicleRegistry::PlayerVehicle(), &a);
    EXPECT_TRUE(a.canControl);
    // Registering b without control still has to take control away from a, otherwise two cars
    // could answer the same input.
    VehicleRegistry::RegisterPlayerVehicle(b, false);
    EXPECT_FALSE(a.canControl);
    EXPECT_FALSE(b.canControl);
    VehicleRegistry::DeregisterPlayerVehicle();
    EXPECT_EQ(VehicleRegistry::PlayerVehicle(), nullptr);
    VehicleRegistry::RegisterPlayerVehicle(b, true);
    EXPECT_TRUE(b.canControl);
    b.SetEngineAudio(false);
    EXPECT_FALSE(b.EngineAudio());
    // The car is destroyed while it is still registered. After one frame the registry must give
    // null by itself, not a pointer to the dead car.
    Destroy(b.GetGameObject());
    runner.RunFrames(1);
    EXPECT_EQ(VehicleRegistry::PlayerVehicle(), nullptr);
}

TEST_F(VehicleTest, OnlyThePlayerCarAnswersTheKeyboardAndOnlyWhileAKeyIsHeld) {
    engine.AddModule(std::make_unique<InputModule>());
    Ground();
    CarController& player = Car({-5, 0.3f, 0});
    CarController& other = Car({5, 0.3f, 0});
    VehicleRegistry::RegisterPlayerVehicle(player, true);
    // This value marks the other car: if the keys reached it, W would overwrite the 0.5.
    other.SetThrottle(0.5f);
    Input::InjectKey(KeyCode::W, true);
    Input::InjectKey(KeyCode::LeftArrow, true);
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(player.Throttle(), 1);
    EXPECT_FLOAT_EQ(player.Steer(), -1);
    EXPECT_FLOAT_EQ(other.Throttle(), 0.5f);
    // Releasing the keys has to bring the throttle back to 0 once. After that the keyboard must
    // leave it alone, which the 0.7 set below checks over three more frames.
    Input::InjectKey(KeyCode::W, false);
    Input::InjectKey(KeyCode::LeftArrow, false);
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(player.Throttle(), 0);
    // With no key held, values set by code (on-screen pedals) stay.
    player.SetThrottle(0.7f);
    runner.RunFrames(3);
    EXPECT_FLOAT_EQ(player.Throttle(), 0.7f);
}

TEST_F(VehicleTest, CameraRigFollowsTheRegisteredCarFromBehind) {
    Ground();
    GameObject& rigObject = GameObject::Create("CameraRig");
    auto* rig = rigObject.AddComponent<CarCameraRig>();
    ASSERT_NE(rig->CameraTransform(), nullptr);
    // The camera hangs two levels below the rig object, with one transform in between.
    EXPECT_EQ(rig->CameraTransform()->Parent()->Parent(), &rigObject.GetTransform());
    CarController& car = Car();
    VehicleRegistry::RegisterPlayerVehicle(car, true);
    car.SetThrottle(1);
    runner.RunSeconds(3);
    // The car is braked before measuring, so that the rig's lag behind a moving car does not eat
    // up the half-unit tolerance.
    car.SetThrottle(0);
    car.SetBrake(1);
    runner.RunSeconds(3);
    const Vec3 carPos = car.GetTransform().Position();
    const Vec3 rigPos = rigObject.GetTransform().Position();
    // The car faces +z, so behind it means a smaller z.
    EXPECT_NEAR(rigPos.z, carPos.z - rig->distance, 0.5f);
    EXPECT_NEAR(rigPos.y, carPos.y + rig->height, 0.5f);
    // A dot product of 0.8 allows about 37 degrees between the rig's forward and +z.
    EXPECT_GT(glm::dot(rigObject.GetTransform().Forward(), Vec3(0, 0, 1)), 0.8f);  // looks ahead
    VehicleRegistry::DeregisterPlayerVehicle();
}

TEST_F(VehicleTest, AIDriverFollowsWayPointsAndCanBeSwitchedOff) {
    Ground();
    GameObject& route = GameObject::Create("Route");
    const Vec3 points[] = {{0, 0, 30}, {30, 0, 30}, {30, 0, 0}};
    // The children are added in driving order, so waypoint index 2 is the last of the three
    // points.
    for (Vec3 p : points) {
        GameObject& w = GameObject::Create("Point");
        w.GetTransform().SetPosition(p);
        w.GetTransform().SetParent(&route.GetTransform());
    }
    CarController& car = Car();
    auto* ai = car.GetGameObject().AddComponent<CarAIDriver>();
    ai->waypointContainer = &route.GetTransform();
    ai->loop = false;
    ai->cruiseSpeed = 12;
    // The huge start values make the first measurement replace them.
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    runner.RunUntil(
        [&] {
            // The stop condition also does the measuring. The car drives past the points, so its
            // closest approach to each has to be recorded on the way and could not be read
            // afterwards.
            for (int i = 0; i < 3; ++i)
                nearest[i] = std::min(nearest[i], glm::length(car.GetTransform().Position() -
                                                              points[i] * Vec3(1, 0, 1)));
            return ai->CurrentWaypoint() == 2 && nearest[2] < ai->reachDistance + 1;
        },
        30);
    // The result of RunUntil is not used, so a run that times out is judged by these distances.
    EXPECT_LT(nearest[0], ai->reachDistance + 1);
    EXPECT_LT(nearest[1], ai->reachDistance + 1);
    EXPECT_LT(nearest[2], ai->reachDistance + 1.5f);

    // Sent after a moving target, then switched off: it lets go and rolls to a stop.
    GameObject& prey = GameObject::Create("Prey");
    prey.GetTransform().SetPosition({-40, 0, 60});
    ai->target = &prey.GetTransform();
    runner.RunSeconds(4);
    const Vec3 toPrey = prey.GetTransform().Position() - car.GetTransform().Position();
    // Both height and distance are taken out of the direction, so this compares headings alone;
    // 0.7 allows about 45 degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(toPrey.x, 0, toPrey.z)), car.GetTransform().Forward()),
              0.7f);
    // No frame runs before the two checks, so disabling the driver must itself zero the pedals.
    // Otherwise the controller would go on with the last values it was given. No brake is applied,
    // hence the long limit for rolling out.
    ai->SetEnabled(false);
    EXPECT_EQ(car.Throttle(), 0);
    EXPECT_EQ(car.Steer(), 0);
    EXPECT_TRUE(runner.RunUntil([&] { return std::abs(car.ForwardSpeed()) < 0.1f; }, 30));
}

TEST_F(VehicleTest, SurvivesItsBodyBeingSwitchedRemovedAndReplaced) {
    Ground();
    CarController& car = Car();
    car.SetThrottle(1);
    runner.RunSeconds(0.5);
    auto* rb = car.GetGameObject().GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);  // a smashed prop's body, for instance
    runner.RunSeconds(0.3);
    EXPECT_EQ(car.WheelsOnGround(), 0);
    rb->SetIsKinematic(false);
    // The collider becomes a trigger and turns solid again with no frame in between, and the
    // wheels must still find the ground afterwards.
    car.GetGameObject().GetComponent<BoxCollider>()->SetIsTrigger(true);
    car.GetGameObject().GetComponent<BoxCollider>()->SetIsTrigger(false);
    runner.RunSeconds(0.5);
    EXPECT_EQ(car.WheelsOnGround(), 4);
    // The pointer rb must not be used after this. The throttle is still 1 from the start of the
    // test, so the speed checked at the end shows the controller driving the new body without
    // being told about it.
    Destroy(*rb);
    runner.RunSeconds(0.3);  // no body: the controller idles
    car.GetGameObject().AddComponent<Rigidbody>()->SetMass(1200);
    runner.RunSeconds(1);
    EXPECT_EQ(car.WheelsOnGround(), 4);
    EXPECT_GT(car.ForwardSpeed(), 1);
}

TEST_F(VehicleTest, SceneFilesAuthorACarItsDriverAndTheRig) {
    // Both registrations come before the load, so that the type names in the JSON can be matched
    // to components.
    RegisterPhysicsComponents();
    RegisterVehicleComponents();
    const auto dir = std::filesystem::temp_directory_path() / "rerizor_vehicle_scene";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it. The numbers under "ref" are the ids of other objects in the file.
    std::ofstream(dir / "Drive.json") << R"({ "objects": [
      { "id": 1, "name": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "fields": { "size": [400, 1, 400] } } ] },
      { "id": 2, "name": "A", "position": [0, 0, 40] },
      { "id": 3, "name": "B", "position": [40, 0, 40] },
      { "id": 4, "name": "Car", "position": [0, 0.3, 0],
        "components": [
          { "type": "BoxCollider", "fields": { "center": [0, 0.9, 0], "size": [1.8, 0.6, 4] } },
          { "type": "Rigidbody", "fields": { "mass": 1200 } },
          { "type": "CarController", "fields": { "maxSpeed": 20, "useNOS": false } },
          { "type": "CarAIDriver", "fields": { "waypoints": [ { "ref": 2 }, { "ref": 3 } ],
                                               "loop": false } } ] },
      { "id": 5, "name": "Rig", "components": [ { "type": "CarCameraRig",
                                                  "fields": { "target": { "ref": 4 } } } ] } ] })";
    SceneManager::SetSource(std::make_shared<SceneFiles>(dir.string()));
    ASSERT_TRUE(SceneManager::LoadScene("Drive"));
    runner.RunFrames(1);
    GameObject* car = GameObject::Find("Car");
    ASSERT_NE(car, nullptr);
    auto* ai = car->GetComponent<CarAIDriver>();
    ASSERT_NE(ai, nullptr);
    ASSERT_EQ(ai->waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(car->GetComponent<CarController>()->maxSpeed, 20);
    EXPECT_TRUE(runner.RunUntil([&] { return ai->CurrentWaypoint() == 1; }, 20));
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    // The car is near z = 40 by now, so a rig left at its starting place would be far more than 15
    // away. Passing means the target reference was resolved and followed.
    EXPECT_LT(glm::length(rig->GetTransform().Position() - car->GetTransform().Position()), 15);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Rz::Test
