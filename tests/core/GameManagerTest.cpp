/*
 * Checks the game manager as the process-wide hub between screens, save record and level. The
 * fixture installs the shell services before a test first touches the manager, because that first
 * access also makes the fade system. The tests then follow its starting values, the initialization
 * that loads once but raises its event on later calls too, and the relays to a level controller
 * that may be absent. The last part tries the two singleton bases through small components of its
 * own.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/ISoundService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Files.h"
#include "project/Singleton.h"
#include "project/SingletonPersistent.h"
#include "shell/FadeSystem.h"
#include "shell/ShellServices.h"
#include "tests/core/CoreTestSupport.h"

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::GameState;
using VornikInteractive::Lumo::Generic::Scenes;

namespace {

class GameManagerTest : public CoreTest::GameTest {
  protected:
    GameManagerTest() { InstallShellServices(Game::GameServices::Of(engine)); }
    // Builds the level side in the order the manager needs: the object has its tag and its
    // controller before InitializeGC connects the two. Without this call the manager's relays end
    // in a warning.
    Lumo_GameController* MakeLevelController() {
        Rz::GameObject& go = Rz::GameObject::Create("GameController");
        go.SetTag("GameController");
        auto* gc = go.AddComponent<Lumo_GameController>();
        GameManager::Instance().InitializeGC();
        return gc;
    }
    int ObjectsNamed(const char* name) {
        int n = 0;
        // Objects already marked for destruction are left out, so a surplus copy waiting for the
        // end of the frame is not counted as a second fade system.
        for (auto* f : Rz::FindObjectsOfType<FadeSystem>())
            if (f->GetGameObject().Name() == name && !f->GetGameObject().IsDestroyPending()) ++n;
        return n;
    }
};

TEST_F(GameManagerTest, StartsWithTheDocumentedChoices) {
    auto& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 1);
    EXPECT_EQ(gm.CurrentPlayer, 1);
    EXPECT_EQ(gm.Objectives, 1);
    EXPECT_FALSE(gm.isPlayerRevived);
    EXPECT_EQ(gm.currentMode, 0);
    EXPECT_EQ(gm.EnvironmentIndex, 0);
    EXPECT_EQ(gm.SessionStartScene, Scenes::Prototype);
    EXPECT_EQ(gm.NextSceneToLoad, Scenes::SplashScreen);
    EXPECT_EQ(gm.CurrentGameMode, GameMode::LevelMode);
    EXPECT_EQ(gm.CurrentTutMode, TutorialModes::RerizorTutorial);
    EXPECT_EQ(gm.CurrentGameState, GameState::None);
    // No level controller has been made in this test, so the link to one is empty.
    EXPECT_FALSE(gm.GC);
    // The settings were copied into the shared state on creation.
    EXPECT_EQ(VornikGames::Shared::SharedUtils::ProjectID,
              VornikGames::Lumo::Settings::LumoSettings::GetProjectID());
}

TEST_F(GameManagerTest, FirstAccessMakesOneFadeSystemAndLaterAccessesNone) {
    GameManager::Instance();
    runner.RunFrames(1);
    EXPECT_EQ(ObjectsNamed("FadeSystem"), 1);
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    // A persistent scene outlives scene changes, so the same fade system serves every later
    // screen.
    EXPECT_TRUE(FadeSystem::Instance()->GetGameObject().GetScene()->IsPersistent());
    for (int i = 0; i < 3; ++i)
        GameManager::Instance();
    runner.RunFrames(1);
    EXPECT_EQ(ObjectsNamed("FadeSystem"), 1);
}

TEST_F(GameManagerTest, SecondInitializeRaisesTheEventWithoutReloading) {
    auto& gm = GameManager::Instance();
    int raised = 0;
    auto token = gm.OnGameInitialized.Add([&] { ++raised; });
    gm.InitializeGame();
    ASSERT_TRUE(SaveData::Instance);
    // The address is kept to show later that the record is the same object, not an equal one
    // loaded again.
    SaveData* record = SaveData::Instance.get();
    const int loads = log.Count("initlise_");
    EXPECT_EQ(loads, 1);
    // First launch: the initial record is on disk at once.
    EXPECT_TRUE(Rz::Files::FileExists(Lumo_SaveSystem::GetSavePath()));

    // With the first handler gone, raised has to stay at 1 through the two calls below.
    gm.OnGameInitialized.Remove(token);
    // The next screen follows the protocol: subscribe, initialize, remove itself in the handler.
    int second = 0;
    // Declared before the handler because the handler captures it by reference: Add returns the
    // token only after the lambda has been made, and the lambda needs it to remove itself.
    Rz::Event<>::Token t2 = 0;
    t2 = gm.OnGameInitialized.Add([&] {
        GameManager::Instance().OnGameInitialized.Remove(t2);
        ++second;
    });
    gm.InitializeGame();
    // The handler removed itself during the call before, so this one finds no subscriber and
    // second stays at 1. It also shows that removal from inside the event is allowed.
    gm.InitializeGame();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count("initlise_"), loads);
    EXPECT_EQ(SaveData::Instance.get(), record);
}

TEST_F(GameManagerTest, ObjectiveCompleteCountsDownAndAsksEveryTime) {
    auto* gc = MakeLevelController();
    auto& gm = GameManager::Instance();
    // From 1 the count drops to 0 and the controller is asked. At 0 it stays 0 and the controller
    // is asked again. From -1 the controller is not asked, so the number of calls remains 2.
    gm.Objectives = 1;
    gm.ObjectiveComplete();
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gc->checkLevelStatusCalls, 1);
    gm.ObjectiveComplete();
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gc->checkLevelStatusCalls, 2);
    EXPECT_EQ(gc->lastReasonIndex, 0);
    gm.Objectives = -1;
    gm.ObjectiveComplete();
    EXPECT_EQ(gc->checkLevelStatusCalls, 2);
}

TEST_F(GameManagerTest, ASecondLossKeepsTheFirstReasonAndWarnsOnce) {
    auto* gc = MakeLevelController();
    auto& gm = GameManager::Instance();
    // The first loss sets the state and passes on reason 2. The second finds the state already
    // set, so it warns and reaches neither the controller nor the reason.
    gm.GameLoose(2);
    gm.GameLoose(0);
    EXPECT_EQ(gm.CurrentGameState, GameState::GameLoose);
    EXPECT_EQ(gc->checkLevelStatusCalls, 1);
    EXPECT_EQ(gc->lastReasonIndex, 2);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Game loose is being called multiple times !"), 1);
}

TEST_F(GameManagerTest, RelaysWithoutALevelControllerAreLoggedNotMade) {
    auto& gm = GameManager::Instance();
    gm.ObjectiveComplete();
    gm.GameLoose(1);
    gm.SwitchPlayer(0, true);
    // One warning for each of the three relays above. The timer calls below still change the game
    // state, so pausing does not depend on a level controller.
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "No level controller"), 3);
    gm.PauseTimer();
    EXPECT_EQ(gm.CurrentGameState, GameState::GamePaused);
    gm.ResumeTimer();
    EXPECT_EQ(gm.CurrentGameState, GameState::GameResumed);
}

TEST_F(GameManagerTest, SoundControllerAvailabilityIsTheSoundServices) {
    struct Sound final : Game::ISoundService {
        bool available = false;
        bool IsAvailable() const override { return available; }
        void PlaySingleSFX(SoundType) override {}
        void PlayMusicLoop(SoundType) override {}
        void StopMusicLoop() override {}
        void PauseMusicLoop() override {}
        void ResumeMusicLoop() override {}
    };
    EXPECT_FALSE(GameManager::IsSFXControllerAvailable()) << "no sound controller";
    auto sound = std::make_shared<Sound>();
    Game::GameServices::Of(engine).Provide<Game::ISoundService>(sound);
    EXPECT_FALSE(GameManager::IsSFXControllerAvailable());
    sound->available = true;
    EXPECT_TRUE(GameManager::IsSFXControllerAvailable());
}

// --- singleton bases ---

class Keeper : public SingletonPersistent<Keeper> {
    RZ_COMPONENT(Keeper)
    int awakened = 0;
    // Counts how often the hook runs, to show that a copy which is not kept never gets its set-up.
    void OnSingletonAwake() override { ++awakened; }
};

class SceneBoss : public Singleton<SceneBoss> {
    RZ_COMPONENT(SceneBoss)
};

TEST_F(GameManagerTest, PersistentSingletonKeepsTheFirstCopy) {
    Rz::GameObject& first = Rz::GameObject::Create("First");
    auto* a = first.AddComponent<Keeper>();
    Rz::GameObject& second = Rz::GameObject::Create("Second");
    auto* b = second.AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), a);
    EXPECT_EQ(a->awakened, 1);
    EXPECT_EQ(b->awakened, 0);
    // The second copy is known as a duplicate at once, but its object is looked for only after a
    // frame, when the destruction has been carried out.
    EXPECT_TRUE(b->IsDuplicate());
    runner.RunFrames(1);
    EXPECT_EQ(Rz::GameObject::Find("Second"), nullptr);
    EXPECT_NE(Rz::GameObject::Find("First"), nullptr);
    EXPECT_TRUE(first.GetScene()->IsPersistent());
}

TEST_F(GameManagerTest, SceneSingletonIsFoundNotMadeAndForgottenWithItsObject) {
    // Asking for the instance does not create one: with no such component in the scene the answer
    // is null, so callers have to check it.
    EXPECT_EQ(SceneBoss::Instance(), nullptr);
    Rz::GameObject& go = Rz::GameObject::Create("Boss");
    auto* boss = go.AddComponent<SceneBoss>();
    EXPECT_EQ(SceneBoss::Instance(), boss);
    Rz::Destroy(go);
    // After this frame the object is gone, and the instance must read as null instead of pointing
    // at the destroyed component.
    runner.RunFrames(1);
    EXPECT_EQ(SceneBoss::Instance(), nullptr);
    EXPECT_EQ(Rz::FindObjectsOfType<SceneBoss>().size(), 0u);
}

}  // namespace
