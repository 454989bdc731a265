// Rampage in the authored gameplay scene on a first game's save: the computer cars' waves drive
// whether or not a tutorial has been played, so the car objective can be met.

#include <functional>

#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/ModesManager.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/RerizorController.h"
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

// The failure card says why the level was lost: a hazard box met too early, or the clock.
TEST_F(RampageFreshSaveTest, FailureCardSaysWhyTheLevelWasLost) {
    struct Case {
        const char* name;
        std::function<void()> lose;
        const char* expected;
    };
    const Case cases[] = {
        {"hazard box",
         [] {
             auto* box = Rz::FindObjectOfType<ParticleBoxesHit>();
             Rz::GameObject* tornado = TornadoTrigger();
             ASSERT_TRUE(box && tornado);
             box->HitBy(*tornado);  // at the first growth level
         },
         "hazard box"},
        {"time-out", [this] { gm().GameLoose(0); }, "Time is up!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadRampageLevel(gm()));
        runner.RunSeconds(1);
        auto* gc = Rz::FindObjectOfType<Lumo_GameController>();
        ASSERT_NE(gc, nullptr);
        Rz::GameObject* failed = gc->Interface.LevelFailed.Get();
        ASSERT_NE(failed, nullptr);
        c.lose();
        ASSERT_TRUE(runner.RunUntil([&] { return failed->ActiveInHierarchy(); }, 5)) << log.Dump();
        Rz::Transform* body = failed->GetTransform().Find("Card/Body");
        ASSERT_NE(body, nullptr);
        EXPECT_NE(HudWidgets::Text(&body->GetGameObject()).find(c.expected), std::string::npos)
            << HudWidgets::Text(&body->GetGameObject());
    }
}

}  // namespace
}  // namespace LevelTest
