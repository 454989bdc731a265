// Rampage in the authored gameplay scene on a first game's save: the computer cars' waves drive
// whether or not a tutorial has been played, so the car objective can be met.

#include "app/Registration.h"
#include "core/SaveData.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/OnTriggerEvent.h"
#include "platform/packages/CarController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

class RampageFreshSaveTest : public LevelFixture {
  protected:
    RampageFreshSaveTest() {
        Rerizor::RegisterAllComponents();
        GameplayBindings::Bind(GameplayPorts::Get());  // the gameplay's calls, to the engine
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    }
};

TEST_F(RampageFreshSaveTest, CarWavesDriveTheRingRoadBeforeAnyTutorial) {
    gm().InitializeGame();
    ASSERT_TRUE(SaveData::Instance);
    ASSERT_FALSE(SaveData::Instance->isTutorial);
    ASSERT_FALSE(SaveData::Instance->carTutorial);
    gm().SessionStartScene = Scenes::RerizorSelection;
    gm().CurrentGameMode = GameMode::RerizorRampage;
    gm().CurrentTutMode = TutorialModes::None;
    gm().CurrentLevel = 1;
    gm().CurrentPlayer = 6;
    ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
    runner.RunSeconds(9);
    int cars = 0, driving = 0;
    for (auto* car : Rz::FindObjectsOfType<OnTriggerEvent>()) {
        ++cars;
        auto* c = car->GetComponent<Rz::CarController>();
        if (c && c->ForwardSpeed() > 3) ++driving;
    }
    EXPECT_EQ(cars, 10) << log.Dump();
    EXPECT_GE(driving, 7);
    EXPECT_FALSE(SaveData::Instance->isTutorial);
}

}  // namespace
}  // namespace LevelTest
