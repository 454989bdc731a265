// The authored tutorial scene, opened headless as the splash screen opens it on a first run,
// and played through by the bot's tutorial pilot in each of its two tutorials.

#include "app/Autoplay.h"
#include "app/autoplay/TutorialPilot.h"
#include "core/SaveData.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/TutorialManager.h"
#include "tests/integration/SceneTestSupport.h"

namespace LevelTest {
namespace {

class TutorialSceneTest : public AuthoredSceneTest {
  protected:
    void Open(TutorialModes which) {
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
        log.Clear();
        Open(which);
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, ""), 0) << log.Dump();
        EXPECT_EQ(log.Count("could not be resolved"), 0) << log.Dump();
        const bool tornado = which == TutorialModes::RerizorTutorial;
        EXPECT_EQ(TutorialManager::Instance() != nullptr, tornado);
        EXPECT_EQ(CarTutorialManager::Instance() != nullptr, !tornado);
        int buttons = 0;
        for (Rz::GameObject* root : Rz::SceneManager::GetActive()->RootObjects())
            buttons += ExpectButtonsWired(*root);
        EXPECT_GE(buttons, 10);
    }
}

TEST_F(TutorialSceneTest, BotPlaysTheTornadoTutorialToTheEnd) {
    Autoplay::Install(engine, 1);  // the bot, with its tutorial pilot
    Open(TutorialModes::RerizorTutorial);
    ASSERT_TRUE(runner.RunUntil([] { return TutorialPilot::Completed() == 1; }, 120)) << log.Dump();
    EXPECT_TRUE(SaveData::Instance->isTutorial);
    EXPECT_NE(TutorialPilot::Lines().find("\"tutorial\":\"rerizor\""), std::string::npos);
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
    EXPECT_EQ(gm().CurrentGameMode, GameMode::RerizorChaser);
}

}  // namespace
}  // namespace LevelTest
