// The level's hold on the player's car: the ending takes the controls and the engine sound, a
// revive gives the controls back.

#include "core/CoreServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

// Builds a level around a real car and follows who holds its controls through a loss and a
// rewarded revive. The constructor adds the physics world and the core services first, so they are
// in place before the test authors its scene and opens the level. The car then goes into the
// vehicle registry, and both halves of the test read the result from its canControl flag and from
// the registry.
class VehicleLevelTest : public LevelFixture {
  protected:
    VehicleLevelTest() {
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        InstallCoreServices(Game::GameServices::Of(engine));  // the vehicle package
    }
};

TEST_F(VehicleLevelTest, EndingTakesTheCarsControlsAndAReviveGivesThemBack) {
    Author();
    Rz::GameObject& ground = Obj("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // Centred at y = -0.5 and one unit thick, the ground has its top face at y = 0.
    ground.AddComponent<Rz::BoxCollider>()->SetSize({200, 1, 200});
    Rz::GameObject& carObject = *gc->Players[0].PlayerObject;
    auto* body = carObject.AddComponent<Rz::BoxCollider>();
    body->SetSize({1.8f, 0.6f, 4});
    body->SetCenter({0, 0.9f, 0});
    carObject.AddComponent<Rz::Rigidbody>()->SetMass(1200);
    carObject.AddComponent<Rz::CarController>();
    Rz::GameObject& rig = Obj("CameraRig");
    rig.AddComponent<Rz::CarCameraRig>();
    Rz::GameObject& ears = Obj("Ears", &rig);
    auto* listener = ears.AddComponent<Rz::AudioListener>();
    Open();
    auto* car = carObject.GetComponent<Rz::CarController>();
    ASSERT_NE(car, nullptr);
    // Registration comes after Open and before GameLoose, so the car is already the player vehicle
    // when the level ends.
    Rz::VehicleRegistry::RegisterPlayerVehicle(*car, true);

    rec.videoReady = true;
    gm().GameLoose(0);
    runner.RunFrames(1);
    EXPECT_FALSE(car->EngineAudio());
    EXPECT_TRUE(listener->Enabled());  // the rig's ears hear the result
    EXPECT_EQ(Rz::VehicleRegistry::PlayerVehicle(), car);
    EXPECT_FALSE(car->canControl);
    ASSERT_TRUE(Shown(gc->Interface.RevivePanel));

    // ReviveAD only asks for the rewarded video. The recorder keeps the reward callback, and the
    // test calls it by hand to stand for a watched ad, after which the controls must be back.
    gc->ReviveAD();
    ASSERT_TRUE(rec.onRewarded);
    rec.onRewarded();
    EXPECT_EQ(Rz::VehicleRegistry::PlayerVehicle(), car);
    EXPECT_TRUE(car->canControl);
}

}  // namespace
}  // namespace LevelTest
