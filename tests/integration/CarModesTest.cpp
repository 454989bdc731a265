// The car modes in the authored gameplay scene: what the modes reach is there in each of them,
// the roaming tornado roams once the briefing is closed, and a player who does nothing loses.

#include "app/Registration.h"
#include "core/SaveData.h"
#include "gameplay/DetectionManager.h"
#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/ModesManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

class CarModesTest : public LevelFixture {
  protected:
    // All of this has to be in place before a scene is loaded: the component types the scene file
    // names, the services, the modules and the folder the assets come from. Physics and navigation
    // are added one by one, after the headless set.
    CarModesTest() {
        Rerizor::RegisterAllComponents();
        Rerizor::InstallServices(engine);
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    }

    // Sets mode and level before loading, so that the scene starts up with them, then runs two
    // frames before looking for the controller. Returns null if no object carries the tag or it
    // lacks the component, so callers check the result first.
    Lumo_GameController* Load(GameMode mode) {
        gm().SessionStartScene = Scenes::MainMenu;
        gm().CurrentGameMode = mode;
        gm().CurrentLevel = 1;
        EXPECT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
        runner.RunFrames(2);
        Rz::GameObject* go = Rz::GameObject::FindWithTag("GameController");
        return go ? go->GetComponent<Lumo_GameController>() : nullptr;
    }
    // Presses the briefing's Start button, as a player would.
    void CloseBriefing(Lumo_GameController& c) {
        Rz::Transform* start = c.Interface.LevelBrief->GetTransform().Find("Card/StartButton");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(HudWidgets::Click(&start->GetGameObject()));
    }
};

TEST_F(CarModesTest, EveryCarModeFindsWhatItReachesAndTheTornadoRoams) {
    for (GameMode mode :
         {GameMode::RerizorChaser, GameMode::LevelMode, GameMode::RerizorSurvival}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The time scale is static state; a value left by the previous mode's round would
        // otherwise carry over into this one.
        Rz::Time::SetTimeScale(1.f);
        Lumo_GameController* c = Load(mode);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(ModesManager::Instance(), nullptr);
        EXPECT_NE(DetectionManager::Instance(), nullptr);
        EXPECT_NE(Rz::VehicleRegistry::PlayerVehicle(), nullptr);
        auto* tornado = GameModeOnRerizorBehaviour::Instance();
        ASSERT_NE(tornado, nullptr);
        CloseBriefing(*c);
        EXPECT_NE(tornado->_player.Get(), nullptr);
        // Taken after the briefing is closed, as the tornado does not roam before that. The check
        // below uses the straight-line distance between start and end, not the length of the path.
        const Rz::Vec3 before = tornado->GetTransform().Position();
        runner.RunSeconds(3);
        EXPECT_GT(glm::length(tornado->GetTransform().Position() - before), 10.f);
        EXPECT_TRUE(tornado->GetComponent<Rz::NavMeshAgent>()->IsOnNavMesh());
    }
}

TEST_F(CarModesTest, DoingNothingLosesEveryCarMode) {
    struct Case {
        GameMode mode;
        // The longest wait for an end, not the expected moment of it; RunUntil gives false if the
        // game is still open by then.
        double limit;  // seconds of game time
    } cases[] = {{GameMode::RerizorSurvival, 305},
                 {GameMode::RerizorChaser, 125},
                 {GameMode::LevelMode, 95}};
    for (auto [mode, limit] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        Rz::Time::SetTimeScale(1.f);
        Lumo_GameController* c = Load(mode);
        ASSERT_NE(c, nullptr);
        CloseBriefing(*c);
        const bool decided = runner.RunUntil([&] { return c->IsGameEnd(); }, limit);
        // EXPECT rather than ASSERT, so that a mode which never ends still reports its state below
        // and the remaining modes are tried too.
        EXPECT_TRUE(decided) << "still open after " << limit << " s, " << c->LevelTime
                             << " s on the clock";
        // IsGameEnd alone does not tell how the game ended; the state shows that it was a loss.
        EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose)
            << "health " << HudWidgets::Fill(c->healthBarFill.Get()) << ", " << c->LevelTime
            << " s left";
    }
}

}  // namespace
}  // namespace LevelTest
