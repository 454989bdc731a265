// One start path: the splash, the loading screen, then the tutorial, the main menu or what the
// command line asked for; the saved volumes apply on every path.

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IRemoteData.h"
#include "interfaces/IStartOverride.h"
#include "platform/audio/AudioMixer.h"
#include "platform/sdk/Firebase.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "shell/Lumo_SplashScreen.h"
#include "tests/integration/ShellSupport.h"

namespace ShellTest {
namespace {

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::Scenes;

// Runs whole game starts from a prepared save, remote value or command line, and checks which
// scene and mode they reach. FixedRemoteConfig stands in for the remote data with one constant
// sequence, and SaveBefore writes the save that the following Launch reads. RunUntilScene then
// advances the frames until the expected scene is open. Tests that loop over several starts share
// one engine, so each turn resets GameManager and replaces or withdraws the services that would
// steer the next one.
class FixedRemoteConfig : public Game::IRemoteData {
  public:
    explicit FixedRemoteConfig(int sequence) : sequence_(sequence) {}
    int TutorialSequence() const override { return sequence_; }

  private:
    int sequence_;
};

class StartPathTest : public GameFlow {
  protected:
    // A save file as a previous run left it.
    void SaveBefore(const std::function<void(SaveData&)>& change) {
        // The game must be initialized before the change runs, since the change works on the live
        // SaveData instance.
        GameManager::Instance().InitializeGame();
        change(*SaveData::Instance);
        Lumo_SaveSystem::SaveProgress();
        GameManager::ResetForTests();  // the next run starts from the file
    }
};

TEST_F(StartPathTest, TheSplashHandsOverToTheTutorialOrTheMenuThroughTheLoadingScreen) {
    struct Case {
        int sequence;  // -1: no remote configuration at all
        bool carDone, tornadoDone;
        Scenes next;
        // Compared only when next is Tutorial; in the MainMenu rows the value is a filler.
        TutorialModes tut;
    };
    // With sequence -1 or 0 the car flag decides: done leads to the menu, not done to the car
    // tutorial. With 1 the tornado flag decides in the same way. Sequence 7 opens the tornado
    // tutorial even though both flags are set.
    const Case cases[] = {
        {-1, false, false, Scenes::Tutorial, TutorialModes::CarTutorial},
        {-1, true, false, Scenes::MainMenu, TutorialModes::CarTutorial},
        {0, true, false, Scenes::MainMenu, TutorialModes::CarTutorial},
        {0, false, true, Scenes::Tutorial, TutorialModes::CarTutorial},
        {1, true, false, Scenes::Tutorial, TutorialModes::RerizorTutorial},
        {1, false, true, Scenes::MainMenu, TutorialModes::CarTutorial},
        {7, true, true, Scenes::Tutorial, TutorialModes::RerizorTutorial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sequence " << c.sequence << " car " << c.carDone
                                        << " tornado " << c.tornadoDone);
        auto& services = Game::GameServices::Of(engine);
        // Clears what the fixture or the previous case provided, so that a case with sequence -1
        // really runs without remote data.
        services.Withdraw<Game::IRemoteData>(nullptr);
        if (c.sequence >= 0)
            services.Provide<Game::IRemoteData>(std::make_shared<FixedRemoteConfig>(c.sequence));
        SaveBefore([&](SaveData& s) {
            s.carTutorial = c.carDone;
            s.isTutorial = c.tornadoDone;
        });
        // This has to follow SaveBefore, which ends by resetting GameManager. Starting from
        // CarTutorial also means that the RerizorTutorial rows pass only if the start itself
        // changes the mode.
        GameManager::Instance().CurrentTutMode = TutorialModes::CarTutorial;
        Launch();
        // Stopping at the loading screen lets the test read the chosen destination before the game
        // moves on to it.
        ASSERT_TRUE(RunUntilScene("LoadingScreen", 5)) << log.Dump();
        GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.NextSceneToLoad, c.next);
        EXPECT_EQ(gm.SessionStartScene, Scenes::SplashScreen);
        if (c.next == Scenes::Tutorial) {
            EXPECT_EQ(gm.CurrentGameMode, GameMode::Tutorial);
            EXPECT_EQ(gm.CurrentTutMode, c.tut);
        }
        // The save record's lists were topped up on the way.
        ASSERT_TRUE(SaveData::Instance);
        EXPECT_EQ(static_cast<int>(SaveData::Instance->rerizorGameModes.size()), 4);
        EXPECT_TRUE(SaveData::Instance->rerizorGameModes[1].isModeUnlocked);
        EXPECT_FALSE(SaveData::Instance->rerizorGameModes[2].isModeUnlocked);
        EXPECT_GE(static_cast<int>(SaveData::Instance->PlayersData.size()), 8);
        // Having the right destination recorded is not enough; the loading screen must also open
        // it.
        ASSERT_TRUE(RunUntilScene(VornikInteractive::Lumo::Generic::ToString(c.next), 10))
            << log.Dump();
        GameManager::ResetForTests();
    }
}

// The game's own remote data, not a stand-in: a value kept from an earlier start's fetch picks
// the first tutorial of a fresh save before this start's fetch has answered.
TEST_F(StartPathTest, AKeptRemoteValueChoosesTheFirstTutorialOfAFreshSave) {
    ASSERT_TRUE(Game::GameServices::Of(engine).Has<Game::IRemoteData>());
    // The value of remote_data is a string that itself contains JSON, hence the escaped quotes.
    // The file must be in place before Launch, because it plays the part of an earlier fetch.
    ASSERT_TRUE(Rz::Files::WriteAllText(Rz::DataFolder::Join(Rz::Firebase::kRemoteConfigFile),
                                        R"({"remote_data": "{\"tutorialSequence\":1}"})"));
    Rz::Firebase::ResetForTests();
    Launch();
    ASSERT_TRUE(RunUntilScene("LoadingScreen", 5)) << log.Dump();
    GameManager& gm = GameManager::Instance();
    // Without remote data a fresh save opens the car tutorial, as the first row of the table above
    // shows, so reaching the tornado one proves that the kept sequence 1 was used.
    EXPECT_EQ(gm.NextSceneToLoad, Scenes::Tutorial);
    EXPECT_EQ(gm.CurrentTutMode, TutorialModes::RerizorTutorial);
}

TEST_F(StartPathTest, AMutedPlayerStaysMutedAfterARestartOnEveryStartPath) {
    struct Path {
        const char* mode;
        const char* scene;
        const char* arrives;
    };
    // An empty mode leads to the menu, a named mode leads straight to play, and the last entry
    // opens a scene other than the splash. Each takes a different way to the point where volumes
    // matter.
    for (const Path& p :
         {Path{"", "SplashScreen", "MainMenu"}, Path{"rampage", "SplashScreen", "Prototype"},
          Path{"chaser", "SplashScreen", "Prototype"},
          Path{"", "LevelSelection", "LevelSelection"}}) {
        SCOPED_TRACE(std::string(p.mode) + " " + p.scene);
        SaveBefore([](SaveData& s) {
            s.MusicVolume = 0;
            s.SFXVolume = 0;
            // With both tutorials done, the path without a mode ends in MainMenu instead of
            // Tutorial.
            s.carTutorial = s.isTutorial = true;
        });
        // The mixer is turned up first, so a zero read at the end must come from the save being
        // applied, not from the previous turn.
        Rz::AudioMixer::Main()->SetFloat("MusicVolume", 1);
        Rz::AudioMixer::Main()->SetFloat("SFXVolume", 1);
        Rerizor::AppOptions o;
        o.mode = p.mode;
        o.scene = p.scene;
        SetOptions(o);
        Launch();
        ASSERT_TRUE(RunUntilScene(p.arrives, 15)) << log.Dump();
        // The extra second would reveal anything in the opened scene that turns the sound back up
        // after arrival.
        runner.RunSeconds(1);
        float music = 1, sfx = 1;
        ASSERT_TRUE(Rz::AudioMixer::Main()->GetFloat("MusicVolume", music));
        ASSERT_TRUE(Rz::AudioMixer::Main()->GetFloat("SFXVolume", sfx));
        EXPECT_EQ(music, 0.f);
        EXPECT_EQ(sfx, 0.f);
        // An override left in place could steer the next turn, which may ask for a different mode
        // or scene.
        Game::GameServices::Of(engine).Withdraw<Game::IStartOverride>(nullptr);
        GameManager::ResetForTests();
    }
}

TEST_F(StartPathTest, AModeFromTheCommandLineStillRunsTheSplashFirst) {
    Rerizor::AppOptions o;
    o.mode = "rampage";
    SetOptions(o);
    int splash = 0;
    // The listener is added before Launch so that the very first load is counted. The count must
    // be exactly one: zero would mean the mode skipped the splash, two that it ran again.
    Rz::SceneManager::SceneLoaded().Add([&](Rz::SceneInfo info, Rz::LoadSceneMode) {
        if (info.name == "SplashScreen") ++splash;
    });
    Launch();
    ASSERT_TRUE(RunUntilScene("Prototype", 15)) << log.Dump();
    EXPECT_EQ(splash, 1);
    EXPECT_EQ(GameManager::Instance().CurrentGameMode, GameMode::RerizorRampage);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 6);
    // The splash's persistent objects came along.
    EXPECT_NE(FadeSystem::Instance(), nullptr);
    EXPECT_NE(Rz::GameObject::Find("Lumo_Initializer"), nullptr);
    EXPECT_NE(Rz::GameObject::Find("Lumo_SFXController"), nullptr);
}

}  // namespace
}  // namespace ShellTest
