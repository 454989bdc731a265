// Set-up of the gameplay scene: which level and player, what each mode switches on, the
// briefing, the scene-start step, and the lines bad authored data gives.

#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using SetupTest = LevelFixture;

TEST_F(SetupTest, OpenedDirectlyPlaysTheScenesModeAndLevelWithItsPrimaryPlayer) {
    Author();
    gc->ModeType = GameMode::LevelMode;
    gc->StartLevel = 2;
    // PlayerIndex counts from zero while CurrentPlayerNumber counts from one: index 1 is expected
    // back as player 2, the object in Players[1].
    gc->Levels[1].PrimaryPlayer.PlayerIndex = 1;
    // Set-up hands this object to AssignIndicatorCamera, where the recorder keeps its address, so
    // the check below compares identity and not a name.
    gc->UIRenderer = &Obj("IndicatorRenderer");
    Open();
    EXPECT_EQ(rec.indicatorRenderer, gc->UIRenderer.Get());
    EXPECT_EQ(gm().CurrentGameMode, GameMode::LevelMode);
    EXPECT_EQ(gc->CurrentLevelNumber(), 2);
    EXPECT_EQ(gc->CurrentPlayerNumber(), 2);
    EXPECT_EQ(gm().CurrentLevel, 2);
    EXPECT_EQ(gc->GetActiveMainPlayer(), gc->Players[1].PlayerObject.Get());
    EXPECT_TRUE(gc->Players[1].PlayerObject->ActiveSelf());
    // The player stands at its level's spawn place.
    EXPECT_EQ(gc->GetActiveMainPlayer()->GetTransform().Position(),
              gc->Levels[1].PrimaryPlayer.SpawnPoint.Get()
                  ? gc->Levels[1].PrimaryPlayer.SpawnPoint->Position()
                  : Rz::Vec3(0));
}

TEST_F(SetupTest, ArrivingFromPlayerSelectionUsesTheChosenPlayerOtherwiseTheLevelsPrimary) {
    struct Case {
        Scenes from;
        int expectedPlayer;
    };
    // CurrentPlayer is 2 in each case but counts only on arrival from PlayerSelection; the other
    // two rows fall back to the level's PlayerIndex 0, which is player 1. CurrentLevel 3 wins over
    // the authored StartLevel 1 in all three.
    for (Case c : {Case{Scenes::PlayerSelection, 2}, Case{Scenes::LevelSelection, 1},
                   Case{Scenes::MainMenu, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Author();
        gm().SessionStartScene = c.from;
        gm().CurrentGameMode = GameMode::LevelMode;
        gm().CurrentLevel = 3;
        gm().CurrentPlayer = 2;
        Open();
        EXPECT_EQ(gc->CurrentLevelNumber(), 3);
        EXPECT_EQ(gc->CurrentPlayerNumber(), c.expectedPlayer);
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
}

TEST_F(SetupTest, LevelModeKeepsOnlyTheCurrentLevelAndDropsEverySpawnHolder) {
    Author();
    gc->StartLevel = 2;
    // These references are copied before set-up changes the scene. A Ref tests false once its
    // object is destroyed, and the checks below read exactly that.
    std::vector<Rz::Ref<Rz::GameObject>> roots, holders;
    for (auto& l : gc->Levels) {
        roots.push_back(l.LevelObject);
        // The spawn point's parent is the holder MakeLevel created for that level, so there are
        // three holders, and even the kept level's one must go.
        holders.push_back(
            Rz::Ref<Rz::GameObject>(&l.PrimaryPlayer.SpawnPoint->Parent()->GetGameObject()));
    }
    Open();
    runner.RunFrames(1);
    EXPECT_FALSE(roots[0]);
    ASSERT_TRUE(roots[1]);
    EXPECT_TRUE(roots[1]->ActiveSelf());
    EXPECT_FALSE(roots[2]);
    for (auto& h : holders)
        EXPECT_FALSE(h);
    EXPECT_EQ(gc->TotalObjectiveCount(), 1);
    EXPECT_EQ(gm().Objectives, 1);
    // The clock's first tick comes at once.
    EXPECT_EQ(gc->LevelTime, 64);
    EXPECT_EQ(HudWidgets::Text(gc->Interface.ObjectiveText.Get()), "Reach the target in Level2");
    EXPECT_TRUE(gc->Levels[1].Objectives[0].ObjectiveMarker->ActiveSelf());
    EXPECT_FALSE(Shown(gc->senstivityButton));
}

TEST_F(SetupTest, EachModeSwitchesOnItsPartOfTheScene) {
    struct Case {
        GameMode mode;
        bool otherModes, rampage, scoreGroup, energyGroup, healthBar, highScore, sensButton;
    };
    // energyGroup is on in all four rows, scoreGroup in LevelMode alone. Rampage is the odd one
    // out: it swaps otherModes for its own object, hides the health bar and high score, and is the
    // only row with the sensitivity button.
    const Case cases[] = {
        {GameMode::RerizorChaser, true, false, false, true, true, true, false},
        {GameMode::RerizorRampage, false, true, false, true, false, false, true},
        {GameMode::LevelMode, true, false, true, true, true, true, false},
        {GameMode::RerizorSurvival, true, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        OpenMode(c.mode);
        EXPECT_EQ(Shown(gc->otherModes), c.otherModes);
        EXPECT_EQ(Shown(gc->rerizorRampageMode), c.rampage);
        // The flag is read on the group that set-up switches, not on the fill, whose own flag
        // would not change with it.
        EXPECT_EQ(gc->scoreFill->GetTransform().Parent()->Parent()->GetGameObject().ActiveSelf(),
                  c.scoreGroup);
        EXPECT_EQ(gc->energyFill->GetTransform().Parent()->Parent()->GetGameObject().ActiveSelf(),
                  c.energyGroup);
        EXPECT_EQ(gc->healthBarFill->GetTransform().Parent()->GetGameObject().ActiveSelf(),
                  c.healthBar);
        EXPECT_EQ(Shown(gc->highScoreObj), c.highScore);
        EXPECT_EQ(Shown(gc->senstivityButton), c.sensButton);
        EXPECT_TRUE(Shown(gc->Interface.GameTimer));
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
}

// The order of the modes matters. FirstModePlayed stays set in the save once it is true, so the
// two modes that must leave it alone run first and Chaser last.
TEST_F(SetupTest, FirstModePlayedIsSetByChaserAndRampageOnly) {
    for (GameMode mode :
         {GameMode::LevelMode, GameMode::RerizorSurvival, GameMode::RerizorChaser}) {
        SCOPED_TRACE(static_cast<int>(mode));
        OpenMode(mode);
        EXPECT_EQ(save().FirstModePlayed, mode == GameMode::RerizorChaser);
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
    // Without this reset the flag would still be true from the Chaser run, and the Rampage check
    // would pass whatever set-up did.
    save().FirstModePlayed = false;
    OpenMode(GameMode::RerizorRampage);
    EXPECT_TRUE(save().FirstModePlayed);
    EXPECT_TRUE(log.Contains("Save progress"));
}

TEST_F(SetupTest, SurvivalPlacesExactlyItsOwnItems) {
    Author();
    gc->ModeType = GameMode::RerizorSurvival;
    Rz::GameObject& chaserItem = Obj("ChaserItem");
    Rz::GameObject& survivalItem = Obj("SurvivalItem");
    Rz::GameObject& place = Obj("Place");
    place.GetTransform().SetPosition({10, 0, 5});
    gc->RerizorChaserLevel.Items = {{&chaserItem, &place.GetTransform()},
                                    {&chaserItem, &place.GetTransform()}};
    gc->RerizorSurvivalLevel.Items = {{&survivalItem, &place.GetTransform()}};
    Open();
    EXPECT_EQ(survivalItem.GetTransform().Position(), Rz::Vec3(10, 0, 5));
    EXPECT_EQ(chaserItem.GetTransform().Position(), Rz::Vec3(0));
}

TEST_F(SetupTest, SurvivalShowsTheLastHighScoreAndKeepsABetterRunningOne) {
    Author();
    gc->ModeType = GameMode::RerizorSurvival;
    gm().InitializeGame();
    // Both scores are written before Open, so set-up meets 300 and 500. It shows the 300 as the
    // last score and resets the 500 to 0, which the high-score text then shows.
    save().previousHighScore = 300;
    save().playerHighScore = 500;
    Open();
    EXPECT_EQ(HudWidgets::Text(gc->lastScoreText.Get()), "Last HighScore : 300");
    EXPECT_EQ(save().playerHighScore, 0);
    EXPECT_EQ(HudWidgets::Text(gc->highScoreText.Get()), "HighScore : 0");
}

TEST_F(SetupTest, BriefingIsTypedOneCharacterEveryFiftyMillisecondsAndPausesTheLevel) {
    Author();
    gc->EnableBriefing = true;
    gc->Levels[0].LevelBrief = "Go!";
    // The object is activated directly because Open would also run a frame: the checks that follow
    // need the state right after set-up, with no character typed yet.
    go->SetActive(true);
    EXPECT_EQ(gc->CurrentBriefingText(), "");
    EXPECT_TRUE(Shown(gc->Interface.LevelBrief));
    EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
    std::vector<std::string> seen{gc->CurrentBriefingText()};
    // The loop samples once a frame and keeps only changes, so the result does not depend on how
    // many frames a character takes. The game state is GamePaused meanwhile, so typing must not
    // wait for the level to resume.
    for (int i = 0; i < 40; ++i) {
        runner.RunFrames(1);
        if (gc->CurrentBriefingText() != seen.back()) seen.push_back(gc->CurrentBriefingText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "G", "Go", "Go!"}));
    EXPECT_EQ(HudWidgets::Text(gc->Interface.BriefingText.Get()), "Go!");
    // Characters beyond ASCII are typed whole.
    gc->StartCoroutine(gc->AnimateBriefing("\u00e9t\u00e9", gc->Interface.BriefingText));
    // The accented letter takes two bytes in UTF-8, so this word is five bytes but three
    // characters and must grow in three steps. The first sample is empty, not "Go!", because
    // starting the coroutine clears the earlier text at once.
    std::vector<std::string> accented{gc->CurrentBriefingText()};
    for (int i = 0; i < 30; ++i) {
        runner.RunFrames(1);
        if (gc->CurrentBriefingText() != accented.back())
            accented.push_back(gc->CurrentBriefingText());
    }
    EXPECT_EQ(accented, (std::vector<std::string>{"", "\u00e9", "\u00e9t", "\u00e9t\u00e9"}));

    gc->HideLevelBrief();
    EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
    EXPECT_FALSE(Shown(gc->Interface.LevelBrief));
    EXPECT_EQ(rec.CountSound(SoundType::ButtonPressed), 1);
}

TEST_F(SetupTest, SceneStartSendsTheStartEventAndSetsUpTheEnvironment) {
    Author();
    gm().SessionStartScene = Scenes::LevelSelection;
    gm().CurrentGameMode = GameMode::LevelMode;
    gm().CurrentLevel = 3;
    gm().EnvironmentIndex = 1;
    gm().isPlayerRevived = true;
    // Copies taken before Open show which object was destroyed, whatever set-up does with the
    // fields. Index 1 keeps the desert props and destroys the meadow ones, while the unused entry
    // in Environments is only deactivated.
    Rz::Ref<Rz::GameObject> meadowProps = gc->MedowEnv, desertProps = gc->DesertEnv;
    Open();
    runner.RunFrames(1);
    EXPECT_TRUE(rec.HasEvent("start:mode_3_gameplay_start_3"));
    EXPECT_FALSE(meadowProps);
    EXPECT_TRUE(desertProps);
    EXPECT_FALSE(gc->Environments[0]->ActiveSelf());
    EXPECT_TRUE(gc->Environments[1]->ActiveSelf());
    EXPECT_EQ(gc->ReviveTimer, 45);
    EXPECT_FALSE(gm().isPlayerRevived);
}

TEST_F(SetupTest, StartEventNamesAndNegativeEnvironmentIndex) {
    Author();
    gc->ModeType = GameMode::RerizorSurvival;
    // A negative index is replaced by 0 and written back to the manager. Environments[0] is shown,
    // yet both sets of props survive, unlike with index 1.
    gm().EnvironmentIndex = -1;
    Open();
    runner.RunFrames(1);
    EXPECT_TRUE(rec.HasEvent("start:mode_4_gameplay_start"));
    EXPECT_EQ(gm().EnvironmentIndex, 0);
    EXPECT_TRUE(gc->MedowEnv);
    EXPECT_TRUE(gc->DesertEnv);
    EXPECT_TRUE(gc->Environments[0]->ActiveSelf());
}

// The handler writes into a vector owned by the test, so the calls can still be read after the
// handler is destroyed. The vector must outlive each handler that refers to it.
class FakeHandler : public IModeHandler {
  public:
    explicit FakeHandler(std::vector<std::string>& calls) : calls_(calls) {}
    void InitializeMode() override { calls_.push_back("init"); }
    void CleanupMode() override { calls_.push_back("cleanup"); }

  private:
    std::vector<std::string>& calls_;
};

TEST_F(SetupTest, RampageInstallsItsModeHandlerAndLogsItsName) {
    std::vector<std::string> calls;
    rec.makeHandler = [&] { return std::make_unique<FakeHandler>(calls); };
    OpenMode(GameMode::RerizorRampage);
    EXPECT_EQ(calls, std::vector<std::string>{"init"});
    // The log holds the full type name with its namespaces, so renaming or moving FakeHandler
    // changes the expected text.
    EXPECT_TRUE(log.Contains("SetModeHandler LevelTest::(anonymous namespace)::FakeHandler"));
    // Replacing a handler cleans up the old one before the new one is initialised, so "cleanup"
    // lands between the two "init" entries.
    gc->SetModeHandler(std::make_unique<FakeHandler>(calls));
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "cleanup", "init"}));
    // The handler goes with the level without being asked to clean up a scene being destroyed.
    Rz::Destroy(go);
    runner.RunFrames(1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SetupTest, CountOfCarsIsClearedWhenTheControllerGoes) {
    OpenMode(GameMode::RerizorRampage);
    // CountOfCars is static and outlives the controller, so a count left behind would carry over
    // into the next scene.
    Lumo_GameController::CountOfCars = 12;
    Rz::Destroy(go);
    runner.RunFrames(1);
    EXPECT_EQ(Lumo_GameController::CountOfCars, 0);
}

// ---- bad authored data ----

TEST_F(SetupTest, NoLevelsIsReportedAndTheSceneCarriesOn) {
    Author();
    gc->Levels.clear();
    Open();
    runner.RunSeconds(2);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "You have not defined any levels in the editor!"), 1);
    // With no levels there is nothing these calls can work on, and no check follows them: the test
    // passes if they and the next frames run without a crash.
    gc->AddScore();
    gc->MinusHealth();
    gc->CheckLevelStatus(0);
    runner.RunFrames(2);
}

TEST_F(SetupTest, NoPlayersIsReportedAndTheLevelStillStarts) {
    Author();
    gc->Players.clear();
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "No Players have been assigned in the inspector !"),
              1);
    EXPECT_EQ(gc->GetActiveMainPlayer(), nullptr);
    // The level is authored as 1 minute 5 seconds, that is 65, and the first tick takes one off,
    // so 64 means the clock runs without a player.
    EXPECT_EQ(gc->LevelTime, 64);
}

TEST_F(SetupTest, PlayerNumbersOutOfRangeAreReported) {
    Author();
    gm().SessionStartScene = Scenes::PlayerSelection;
    gm().CurrentPlayer = 5;
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Player->5 has not been assigned in the inspector !"),
              1);
    gc->SwitchPlayer(7, true);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Player at index-> 7 does not exist !"), 1);
}

TEST_F(SetupTest, SecondaryPlayersAreCheckedOneByOne) {
    Author();
    auto& l = gc->Levels[0];
    l.EnableSecondaryPlayers = true;
    Rz::GameObject& place = Obj("Second");
    place.GetTransform().SetPosition({3, 0, 3});
    // The entries cover four cases: 0 is already the primary, 4 lies past the two players, -1 lies
    // below the list and 1 is valid. The valid one comes last, so a bad entry has to be skipped
    // and not end the loop.
    l.SecondaryPlayers = {{0, &place.GetTransform()},
                          {4, &place.GetTransform()},
                          {-1, &place.GetTransform()},
                          {1, &place.GetTransform()}};
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Error,
                        "Secondary player at Index->0 already specified as primary !"),
              1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error,
                        "Player at Index->4 has not been assigned in the inspector !"),
              1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error,
                        "Player at Index->-1 has not been assigned in the inspector !"),
              1);
    EXPECT_EQ(gc->Players[1].PlayerObject->GetTransform().Position(), Rz::Vec3(3, 0, 3));
}

TEST_F(SetupTest, EmptySecondaryListIsAWarning) {
    Author();
    gc->Levels[0].EnableSecondaryPlayers = true;
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning,
                        "You have not specified any secondary players for Level->1"),
              1);
}

TEST_F(SetupTest, ObjectiveWithoutInstructionAndMissingRewardsAreReported) {
    Author();
    // A default objective has no instruction and becomes the second entry, so the message, which
    // counts from one, says Objective->2. It still counts towards the total of 2.
    gc->Levels[0].Objectives.push_back({});
    gc->Levels[0].EnableRewards = true;
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning,
                        "Please write insctruction for Level->1 Objective->2 in the inspector !"),
              1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "No Rewards have been defined in the inspector !"), 1);
    EXPECT_EQ(gm().Objectives, 2);
}

TEST_F(SetupTest, LevelWithoutObjectivesIsReported) {
    Author();
    gc->Levels[0].Objectives.clear();
    Open();
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "No Objectives have been defined in the inspector !"),
              1);
    EXPECT_EQ(gm().Objectives, 0);
}

}  // namespace
}  // namespace LevelTest
