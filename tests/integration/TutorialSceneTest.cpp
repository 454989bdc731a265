// The authored tutorial scene, opened headless as the splash screen opens it on a first run,
// and played through by the bot's tutorial pilot in each of its two tutorials.

#include "app/Autoplay.h"
#include "app/Registration.h"
#include "app/autoplay/TutorialPilot.h"
#include "core/SaveData.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/TutorialManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

// Opens the Tutorial scene in either of its variants, then checks its saved button calls or lets
// the bot play it through. The constructor registers the components, binds the gameplay calls and
// adds the engine modules, all of which must be ready before Open loads the scene. Open passes the
// wanted variant through GameManager. The bot tests install Autoplay before opening, wait for
// TutorialPilot to report a completion, and then check the save and the mode that follows.
class TutorialSceneTest : public LevelFixture {
  protected:
    TutorialSceneTest() {
        Rerizor::RegisterAllComponents();
        GameplayBindings::Bind(GameplayPorts::Get());  // the gameplay's calls, to the engine
        Rz::InstallHeadlessModules(engine);
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    }

    void Open(TutorialModes which) {
        // Initializing comes before the two modes are set, so that it cannot replace them.
        gm().InitializeGame();
        gm().CurrentGameMode = GameMode::Tutorial;
        gm().CurrentTutMode = which;
        ASSERT_TRUE(Rz::SceneManager::LoadScene("Tutorial"));
        runner.RunFrames(2);
    }
};

TEST_F(TutorialSceneTest, OpensEitherTutorialWithEveryButtonWired) {
    for (TutorialModes which : {TutorialModes::RerizorTutorial, TutorialModes::CarTutorial}) {
        SCOPED_TRACE(static_cast<int>(which));
        // Drops the messages of the previous round, so the error counts belong to this scene
        // alone.
        log.Clear();
        Open(which);
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, ""), 0) << log.Dump();
        EXPECT_EQ(log.Count("could not be resolved"), 0) << log.Dump();
        const bool tornado = which == TutorialModes::RerizorTutorial;
        // Exactly one manager may exist. In the second round this also shows that the first
        // tutorial's manager went away with its scene.
        EXPECT_EQ(TutorialManager::Instance() != nullptr, tornado);
        EXPECT_EQ(CarTutorialManager::Instance() != nullptr, !tornado);
        int buttons = 0;
        for (Rz::GameObject* root : Rz::SceneManager::GetActive()->RootObjects())
            for (Rz::Button* b : root->GetComponentsInChildren<Rz::Button>(true))
                for (auto* event : {&b->onClick, &b->onPress, &b->onRelease})
                    for (const Rz::PersistentCall& call : event->persistent) {
                        // This counts saved calls, not buttons: a button with two calls on click
                        // and one on press adds three.
                        ++buttons;
                        ASSERT_TRUE(call.target) << b->GetGameObject().Name();
                        // Stays null when the target has no component of the named type, or that
                        // component has no such method; either one fails the check below.
                        const Rz::MethodEntry* method = nullptr;
                        for (auto& comp : call.target->Components())
                            if (comp->Type().name == call.component)
                                method = comp->Type().methods.Find(call.method);
                        EXPECT_NE(method, nullptr) << call.component << "." << call.method;
                    }
        // Without a minimum, a scene with no saved calls at all would pass the loop unchecked.
        EXPECT_GE(buttons, 10);
    }
}

TEST_F(TutorialSceneTest, BotPlaysTheTornadoTutorialToTheEnd) {
    Autoplay::Install(engine, 1);  // the bot, with its tutorial pilot
    Open(TutorialModes::RerizorTutorial);
    // The limit is in game seconds; the car tutorial below gets 180 instead of 120.
    ASSERT_TRUE(runner.RunUntil([] { return TutorialPilot::Completed() == 1; }, 120)) << log.Dump();
    EXPECT_TRUE(SaveData::Instance->isTutorial);
    EXPECT_NE(TutorialPilot::Lines().find("\"tutorial\":\"rerizor\""), std::string::npos);
    // The switch to the next mode is checked two frames after the completion is counted, which
    // leaves time for the handover.
    runner.RunFrames(2);
    EXPECT_EQ(gm().CurrentGameMode, GameMode::RerizorRampage);
    EXPECT_EQ(gm().CurrentTutMode, TutorialModes::None);
}

TEST_F(TutorialSceneTest, BotPlaysTheCarTutorialToTheEnd) {
    Autoplay::Install(engine, 1);  // the bot, with its tutorial pilot
    Open(TutorialModes::CarTutorial);
    ASSERT_TRUE(runner.RunUntil([] { return TutorialPilot::Completed() == 1; }, 180)) << log.Dump();
    EXPECT_TRUE(SaveData::Instance->carTutorial);
    EXPECT_NE(TutorialPilot::Lines().find("\"tutorial\":\"car\""), std::string::npos);
    runner.RunFrames(2);
    // Finishing the car tutorial leads on to the chaser mode, where the tornado one leads to the
    // rampage.
    EXPECT_EQ(gm().CurrentGameMode, GameMode::RerizorChaser);
}

}  // namespace
}  // namespace LevelTest
