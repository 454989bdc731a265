// Rampage in the authored gameplay scene on a first game's save: the computer cars' waves drive
// whether or not a tutorial has been played, so the car objective can be met.

#include "core/SaveData.h"
#include "gameplay/OnTriggerEvent.h"
#include "platform/packages/CarController.h"
#include "tests/integration/SceneTestSupport.h"

namespace LevelTest {
namespace {

using RampageFreshSaveTest = AuthoredSceneTest;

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
