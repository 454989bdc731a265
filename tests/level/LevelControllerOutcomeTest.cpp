// Scoring, health and energy as gameplay feeds them, the result of each mode, the one revive,
// rewards, unlocking, and the ways out of the scene.

#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using OutcomeTest = LevelFixture;

// Runs the same level twice, with no objective and with two left when the clock runs out; only the
// number reported by the recorder decides between win and loss.
TEST_F(OutcomeTest, RampageAtTimeOutIsWonOnlyWithNoObjectiveLeft) {
    for (int left : {0, 2}) {
        SCOPED_TRACE(left);
        // The end of the previous pass may have left time slowed, and the clock of the next level
        // needs normal speed to run out within the 80 s.
        Rz::Time::SetTimeScale(1.f);
        rec.rampageObjectives = left;
        Author();
        gc->ModeType = GameMode::RerizorRampage;
        Open();
        gc->HideLevelBrief();
        ASSERT_TRUE(runner.RunUntil([&] { return gc->IsGameEnd(); }, 80));
        // Comparing two truth values covers both passes in one line: the state must be a loss
        // exactly when something was left to do.
        EXPECT_EQ(gm().CurrentGameState == GameState::GameLoose, left > 0);
        EXPECT_TRUE(log.Contains(left > 0 ? "Loose" : "Complete"));
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
}

TEST_F(OutcomeTest, ChaserIsWonAtTheSeventeenHundredFiftiethScoreStep) {
    OpenMode(GameMode::RerizorChaser);
    gc->InitializeTargetScore();
    EXPECT_EQ(HudWidgets::Text(gc->targetScoreText.Get()), "TargetScore = 7000");
    // Each step is worth 4 points: 1749 steps give 6996, just short of the target of 7000, and the
    // 1750th reaches it exactly.
    for (int i = 0; i < 1749; ++i)
        gc->AddScore();
    EXPECT_FALSE(gc->IsGameEnd());
    EXPECT_EQ(gc->_score, 6996);
    gc->AddScore();
    EXPECT_TRUE(gc->IsGameEnd());
    EXPECT_EQ(HudWidgets::Text(gc->scoreField.Get()), "7000");
    EXPECT_EQ(gm().Objectives, 0);
    EXPECT_TRUE(Shown(gc->Interface.GameComplete));
    EXPECT_TRUE(rec.HasEvent("complete:mode_1_gameplay_complete"));
    EXPECT_EQ(rec.CountSound(SoundType::LevelComplete), 1);
    EXPECT_EQ(rec.CountSound(SoundType::VictorySound), 1);
    // Once the level has ended a further step must be ignored, or the score would go on to 7004.
    gc->AddScore();
    EXPECT_EQ(gc->_score, 7000);
}

TEST_F(OutcomeTest, LevelBarIsFullAfterThousandAndOneStepsAndTheNextStepPays) {
    OpenMode(GameMode::LevelMode);
    gc->InitializedLevelScoring();
    const int coins = save().Coins;
    // The bar must still be short of full after 1000 steps, so that the single step that follows
    // is the one that fills it.
    for (int i = 0; i < 1000; ++i)
        gc->AddScore();
    EXPECT_LT(HudWidgets::Fill(gc->scoreFill.Get()), 1.f);
    gc->AddScore();
    EXPECT_EQ(HudWidgets::Fill(gc->scoreFill.Get()), 1.f);
    // Filling the bar does not end the level by itself. The win is found by the next step, which
    // meets a bar that is already full; until then no coins are paid.
    EXPECT_FALSE(gc->IsGameEnd());
    EXPECT_EQ(save().Coins, coins);
    // Step 1002 finds the bar full, pays the 100 coins and ends the level.
    gc->AddScore();
    EXPECT_EQ(save().Coins, coins + 100);
    EXPECT_TRUE(gc->IsGameEnd());
    EXPECT_EQ(gm().Objectives, 0);
    EXPECT_TRUE(log.Contains("Complete"));
    EXPECT_TRUE(Shown(gc->Interface.LevelComplete));
    EXPECT_TRUE(rec.HasEvent("complete:mode_3_gameplay_complete_1"));
    EXPECT_TRUE(rec.HasAd(PlacementNames::LevelComplete));
}

TEST_F(OutcomeTest, ScoreIsIgnoredUnlessTimeRunsAtNormalSpeed) {
    OpenMode(GameMode::LevelMode);
    gc->InitializedLevelScoring();
    // Any scale other than 1 stands for a paused or slowed level, in which neither the score nor
    // the high score may grow.
    Rz::Time::SetTimeScale(0.5f);
    gc->AddScore();
    gc->AddHighScore();
    EXPECT_EQ(gc->_score, 0);
    EXPECT_EQ(save().playerHighScore, 0);
    Rz::Time::SetTimeScale(1.f);
    gc->AddScore();
    EXPECT_EQ(gc->_score, 4);
    // A plus step adds 4 and a minus step takes only 1, so 4 becomes 3.
    gc->MinusScore();
    EXPECT_EQ(gc->_score, 3);
    EXPECT_EQ(HudWidgets::Text(gc->scoreField.Get()), "3");
}

TEST_F(OutcomeTest, TenHitsEmptyTheHealthBarAndLoseWithReasonOne) {
    Author();
    gc->EnableReason = true;
    Open();
    // The run's 25 points beat the stored 10, so a loss by health has to store them just as a
    // time-out does.
    save().previousHighScore = 10;
    save().playerHighScore = 25;
    // Nine hits leave a little health; the tenth must bring the bar to exactly 0, since the
    // comparison below has no tolerance for a rounding remainder.
    for (int i = 0; i < 9; ++i)
        gc->MinusHealth();
    EXPECT_FALSE(gc->IsGameEnd());
    EXPECT_GT(HudWidgets::Fill(gc->healthBarFill.Get()), 0.f);
    gc->MinusHealth();
    EXPECT_EQ(HudWidgets::Fill(gc->healthBarFill.Get()), 0.f);
    EXPECT_TRUE(gc->IsGameEnd());
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    EXPECT_EQ(gc->lastReasonIndex, 1);
    EXPECT_EQ(HudWidgets::Text(gc->Interface.ReasonText.Get()), "Your car was wrecked");
    EXPECT_EQ(save().previousHighScore, 25);
    // Hits and repairs after the end must not judge the level again: the status check has run once
    // for the loss and may not run a second time, which would repeat its events and panels.
    gc->MinusHealth();
    gc->AddHealth();
    EXPECT_EQ(gc->checkLevelStatusCalls, 1);
}

TEST_F(OutcomeTest, SurvivalIsLostWhenHealthRunsOutAfterTheLossDelay) {
    OpenMode(GameMode::RerizorSurvival);
    gc->HideLevelBrief();
    for (int i = 0; i < 10; ++i)
        gc->MinusHealth();
    // The result is set at once with the last hit. Only the failure panel waits for the loss delay
    // of one second, so it is still hidden at 0.5 s and shown at 1.1 s.
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    EXPECT_EQ(gc->lastReasonIndex, 1);
    EXPECT_FALSE(Shown(gc->Interface.ReasonPanel));  // the modes show no reason
    runner.RunSeconds(0.5);
    EXPECT_FALSE(Shown(gc->Interface.LevelFailed));
    runner.RunSeconds(0.6);
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
    EXPECT_TRUE(rec.HasEvent("fail:mode_4_gameplay_failed"));
    EXPECT_EQ(rec.CountSound(SoundType::CarFailed), 1);
}

TEST_F(OutcomeTest, ReasonOutsideTheListIsReportedAndNoPanelShown) {
    Author();
    gc->EnableReason = true;
    Open();
    // Called on the game manager directly with an index that has no entry. A bad index may cost
    // the reason panel but not the loss itself, so the failure panel still has to come up.
    gm().GameLoose(5);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Game over reason for index 5 does not exist !"), 1);
    EXPECT_FALSE(Shown(gc->Interface.ReasonPanel));
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
}

TEST_F(OutcomeTest, EleventhEnergyStepStartsTheBoostOrShowsItsButton) {
    for (bool tutorialDone : {true, false}) {
        SCOPED_TRACE(tutorialDone);
        Author();
        // The recorder is shared by both passes, so its boost counters are set back to compare
        // with 0 and 1 each time.
        rec.boostsStarted = rec.boostsStopped = 0;
        gc->ModeType = GameMode::RerizorRampage;
        Open();
        // This flag picks the path: with the tutorial done a full bar starts the boost by itself,
        // otherwise the player gets a button to press.
        save().isTutorial = tutorialDone;
        // Ten steps fill the bar without any effect. As with the level bar, it is the step that
        // finds it already full that acts, here the eleventh.
        for (int i = 0; i < 10; ++i)
            gc->AddEnergy();
        EXPECT_EQ(HudWidgets::Fill(gc->energyFill.Get()), 1.f);
        EXPECT_FALSE(Shown(gc->boostButton));
        gc->AddEnergy();
        if (!tutorialDone) {
            EXPECT_TRUE(Shown(gc->boostButton));
            EXPECT_EQ(rec.boostsStarted, 0);
        } else {
            EXPECT_EQ(rec.boostsStarted, 1);
            // The boost drains the bar evenly over 25 s: after 12.5 s half is left, and after 25.1
            // s it is empty and the boost has been stopped once. The tolerance of 0.02 is worth
            // half a second of drain.
            runner.RunSeconds(12.5);
            EXPECT_NEAR(HudWidgets::Fill(gc->energyFill.Get()), 0.5f, 0.02f);
            EXPECT_EQ(rec.boostsStopped, 0);
            runner.RunSeconds(12.6);
            EXPECT_EQ(HudWidgets::Fill(gc->energyFill.Get()), 0.f);
            EXPECT_EQ(rec.boostsStopped, 1);
        }
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
}

TEST_F(OutcomeTest, PauseHidesAndResumeShowsTheTornadoControlsInRampage) {
    Author();
    gc->ModeType = GameMode::RerizorRampage;
    Open();
    // Each call must pass on to the tornado controls once, so that they cannot be used behind the
    // pause screen and come back afterwards.
    gc->PauseGame();
    gc->ResumeGame();
    EXPECT_EQ(rec.buttonsHidden, 1);
    EXPECT_EQ(rec.buttonsShown, 1);
}

TEST_F(OutcomeTest, OneRevivePerLevelAddsTimeAndAtLeastHalfHealth) {
    OpenMode(GameMode::LevelMode);
    // The revive is offered only when a video can be shown; without one the loss would go straight
    // to the failure panel.
    rec.videoReady = true;
    // Below half on purpose, so the revive has to raise the bar to 0.5.
    HudWidgets::SetFill(gc->healthBarFill.Get(), 0.2f);
    ASSERT_TRUE(runner.RunUntil([&] { return gm().CurrentGameState == GameState::GameLoose; }, 80));
    runner.RunSeconds(1);
    EXPECT_TRUE(Shown(gc->Interface.RevivePanel));
    EXPECT_FALSE(Shown(gc->Interface.LevelFailed));
    // The flag is already set when the offer appears, not when it is taken. That is what limits a
    // level to one offer, even if the player declines it.
    EXPECT_TRUE(gm().isPlayerRevived);

    // Asking for the video gives nothing yet. The revive happens when the reward callback fires,
    // and the callback is dropped afterwards so that a later video cannot pay it again.
    gc->ReviveAD();
    ASSERT_EQ(rec.rewarded, std::vector<std::string>{"RevivePlayer"});
    ASSERT_TRUE(rec.onRewarded);
    rec.onRewarded();
    EXPECT_FALSE(rec.onRewarded);
    // The clock had run down to 0, so these are the 45 s of the revive alone, read before a frame
    // can take off the first tick.
    EXPECT_EQ(gc->LevelTime, 45);
    EXPECT_EQ(HudWidgets::Fill(gc->healthBarFill.Get()), 0.5f);
    EXPECT_EQ(HudWidgets::TextColor(gc->Interface.TimerText.Get()), (Rz::Color{1, 1, 1, 1}));
    EXPECT_FALSE(Shown(gc->Interface.RevivePanel));
    EXPECT_FALSE(gc->IsGameEnd());
    EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
    // The restarted clock ticks at once, then every second.
    runner.RunSeconds(2.05);
    // Starting from 45, the ticks at 0, 1 and 2 seconds take it to 44, 43 and 42. A clock that
    // waited a second before its first tick would show 43.
    EXPECT_EQ(gc->LevelTime, 42);

    // A second loss in the same level goes straight to the failure panel.
    ASSERT_TRUE(runner.RunUntil([&] { return gm().CurrentGameState == GameState::GameLoose; }, 80));
    runner.RunSeconds(1);
    EXPECT_FALSE(Shown(gc->Interface.RevivePanel));
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
}

TEST_F(OutcomeTest, ReviveWithoutAVideoShowsTheNoAdPopup) {
    OpenMode(GameMode::LevelMode);
    // The recorder has no video ready unless a test says so, so the request must end in the popup
    // and never reach the ads.
    gc->ReviveAD();
    EXPECT_TRUE(Shown(gc->NoAdPopup));
    EXPECT_TRUE(rec.rewarded.empty());
}

TEST_F(OutcomeTest, ChaserLossOffersTheReviveAfterTheDelayAndCancelShowsTheBoard) {
    OpenMode(GameMode::RerizorChaser);
    rec.videoReady = true;
    // Loses at once with reason 0 instead of waiting for the clock to run out.
    gm().GameLoose(0);
    runner.RunSeconds(0.5);
    EXPECT_FALSE(Shown(gc->Interface.RevivePanel));  // GameLooseDelay is 1 s
    runner.RunSeconds(0.6);
    EXPECT_TRUE(Shown(gc->Interface.RevivePanel));
    // Chaser puts its leader board between a declined revive and the failure panel; the board's OK
    // button then leads on to that panel.
    gc->CancelRevive();
    EXPECT_FALSE(Shown(gc->Interface.RevivePanel));
    EXPECT_TRUE(Shown(gc->Interface.leaderBoard));
    EXPECT_TRUE(rec.HasEvent("fail:mode_1_gameplay_failed"));
    EXPECT_TRUE(HudWidgets::Click(gc->LeaderboardOKBtn.Get()));
    EXPECT_FALSE(Shown(gc->Interface.leaderBoard));
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
}

TEST_F(OutcomeTest, FreeCoinsVideoPaysAHundredAndHidesItsButtons) {
    OpenMode(GameMode::LevelMode);
    gc->Interface.rewardLevelButton = &Obj("RewardLevel");
    gc->Interface.rewardGCButton = &Obj("RewardGC");
    // Without a ready video the button does nothing at all; the same call below goes through once
    // one is there.
    gc->ShowRewardedVideo();
    EXPECT_TRUE(rec.rewarded.empty());
    rec.videoReady = true;
    gc->ShowRewardedVideo();
    ASSERT_EQ(rec.rewarded, std::vector<std::string>{"FreeCoins"});
    // Read after the video was asked for and before the reward, so the difference of 100 comes
    // from the reward callback alone.
    const int coins = save().Coins;
    rec.onRewarded();
    EXPECT_EQ(save().Coins, coins + 100);
    EXPECT_FALSE(Shown(gc->Interface.rewardLevelButton));
    EXPECT_FALSE(Shown(gc->Interface.rewardGCButton));
}

TEST_F(OutcomeTest, TheRewardsLabelShowsWhatTheLevelPaid) {
    struct Case {
        GameMode mode;
        const char* shown;                               // when the card comes up with the result
        const char* label;                               // after the free-coins video
    } cases[] = {{GameMode::RerizorChaser, "0", "100"},  // Chaser's win pays nothing
                 {GameMode::LevelMode, "100", "200"}};
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Author();
        gc->ModeType = c.mode;
        // Both briefings are switched off so that nothing holds the level back and scoring can
        // start at once.
        gc->EnableBriefing = gc->EnableSurvivalBriefing = false;
        for (auto& level : gc->Levels)
            level.EnableRewards = true;
        gc->RerizorChaserLevel.EnableRewards = true;
        Open();
        gc->InitializeTargetScore();
        // The target score is set in both cases, but the level bar only exists for Level mode and
        // needs its own set-up before the first step.
        if (c.mode == GameMode::LevelMode) gc->InitializedLevelScoring();
        const int before = save().Coins;
        // One step is added per check. Chaser needs 1750 of them and Level mode 1002, so at 30
        // checks a second or more both end inside the 60 s.
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                gc->AddScore();
                return gc->IsGameEnd();
            },
            60));
        // The rewards card comes up some time after the result, so the test waits for the panel
        // before reading its label.
        ASSERT_TRUE(runner.RunUntil([&] { return Shown(gc->Interface.RewardsPanel); }, 10));
        EXPECT_EQ(HudWidgets::Text(gc->Interface.RewardsText[0].Get()), c.shown);
        rec.videoReady = true;
        gc->ShowRewardedVideo();
        ASSERT_TRUE(rec.onRewarded);
        rec.onRewarded();
        EXPECT_EQ(HudWidgets::Text(gc->Interface.RewardsText[0].Get()), c.label);
        // Compares the label with the coins really added. Level mode pays 100 for the win and 100
        // for the video, so both must say 200; in Chaser only the video's 100 count.
        EXPECT_EQ(std::to_string(save().Coins - before), c.label);
        Rz::Destroy(*go);
        runner.RunFrames(1);
    }
}

TEST_F(OutcomeTest, AReviveVideoClosedEarlyDoesNotPayTwiceOnTheNextShow) {
    OpenMode(GameMode::LevelMode);
    rec.videoReady = true;
    ASSERT_TRUE(runner.RunUntil([&] { return gm().CurrentGameState == GameState::GameLoose; }, 80));
    runner.RunSeconds(1);
    gc->ReviveAD();  // closed before the reward: the event does not fire
    gc->ReviveAD();  // shown again
    EXPECT_EQ(rec.rewarded.size(), 2u);
    // One handler for both shows, so one reward: +45 s once.
    EXPECT_EQ(rec.subscriptions, 1);
    ASSERT_TRUE(rec.onRewarded);
    rec.onRewarded();
    // Read before any frame runs, because the restarted clock takes its first second off at once.
    EXPECT_EQ(gc->LevelTime, 45);
    EXPECT_FALSE(rec.onRewarded);
}

TEST_F(OutcomeTest, DecliningTheReviveShowsTheFailurePanelOutsideChaser) {
    // The two modes share this path: unlike in Chaser, no leader board comes between the declined
    // offer and the failure panel.
    for (GameMode mode : {GameMode::LevelMode, GameMode::RerizorSurvival}) {
        SCOPED_TRACE(static_cast<int>(mode));
        OpenMode(mode);
        rec.videoReady = true;
        gm().GameLoose(0);
        // Longer than the loss delay of one second, after which the offer appears.
        runner.RunSeconds(1.5);
        ASSERT_TRUE(Shown(gc->Interface.RevivePanel));
        gc->CancelRevive();
        EXPECT_FALSE(Shown(gc->Interface.RevivePanel));
        EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
        Rz::Destroy(*go);
        runner.RunFrames(1);
    }
}

TEST_F(OutcomeTest, NextLevelByModeAndLastLevel) {
    struct Case {
        GameMode mode;
        int level;
        std::vector<std::string> scenes;
    };
    // Only a Level mode win with another level after it goes on to the next scene. The last level,
    // 10 of 10, and the other modes go back to the previous scene, here the main menu.
    const Case cases[] = {
        {GameMode::LevelMode, 1, {"Prototype"}},
        {GameMode::LevelMode, 10, {"MainMenu"}},
        {GameMode::RerizorChaser, 1, {"MainMenu"}},
        // Next after a Survival win leads back too (it used to do nothing yet block every exit).
        {GameMode::RerizorSurvival, 1, {"MainMenu"}},
        {GameMode::RerizorRampage, 1, {"MainMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        rec.scenes.clear();
        gm().SessionStartScene = Scenes::Prototype;
        Author();
        // Ten copies of the first level, so that level 1 has a successor and level 10 is the last
        // one.
        gc->Levels.resize(10, gc->Levels[0]);
        gc->ModeType = c.mode;
        gc->StartLevel = c.level;
        gc->PreviousScene = Scenes::MainMenu;
        gc->NextScene = Scenes::Prototype;
        // The mode, start level and both scenes are set before the level opens, so that it starts
        // with them.
        Open();
        gc->LoadNextLevel();
        EXPECT_EQ(rec.scenes, c.scenes);
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
}

TEST_F(OutcomeTest, RetryWithoutLoadingScreenReloadsTheActiveScene) {
    OpenMode(GameMode::LevelMode);
    // Leaves the level slowed as the pause and the result panels do. Retry has to restore normal
    // speed, or the reloaded scene would start almost frozen.
    Rz::Time::SetTimeScale(0.01f);
    gc->LoadCurrentLevel();
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
    ASSERT_EQ(rec.scenes.size(), 1u);
    // Retry asks for the scene that is open by its own name, and the recorder keeps the request
    // instead of loading it.
    EXPECT_EQ(rec.scenes[0], Rz::SceneManager::GetActiveScene().name);
    EXPECT_EQ(rec.CountSound(SoundType::ButtonPressed), 1);
}

TEST_F(OutcomeTest, SmallOperations) {
    OpenMode(GameMode::LevelMode);
    gc->ToggleAiCars();
    EXPECT_TRUE(Shown(gc->AiCars));
    gc->ToggleAiCars();
    EXPECT_FALSE(Shown(gc->AiCars));

    Rz::GameObject& parent = Obj("Parent");
    Rz::GameObject& a = Obj("A", &parent);
    Rz::GameObject& b = Obj("B", &parent);
    Rz::GameObject& stranger = Obj("Stranger");
    // The swap puts B first and A second. The next two calls must change nothing: the stranger has
    // another parent, and a null object has no place to swap, so the order stays B, A.
    gc->SwapChildIndices(&a, &b);
    EXPECT_EQ(parent.GetTransform().GetChild(0), &b.GetTransform());
    gc->SwapChildIndices(&a, &stranger);
    gc->SwapChildIndices(nullptr, &a);
    EXPECT_EQ(parent.GetTransform().GetChild(1), &a.GetTransform());

    gc->TurnOffAudioListener();
    EXPECT_TRUE(log.Contains("All AudioListeners have been disabled."));
    // Nobody provides a store in this fixture, so the call must end in the warning and not in a
    // null access.
    gc->StoreOpen();
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Service not available: IStoreService"), 1);
}

TEST_F(OutcomeTest, SensitivityIsLoadedSavedAndDiscarded) {
    Author();
    gc->ModeType = GameMode::RerizorRampage;
    gm().InitializeGame();
    // A stored 0 counts as not set yet, and the slider then starts from 5.
    save().rerizorSenstivity = 0;
    Open();
    EXPECT_EQ(HudWidgets::SliderValue(gc->senstivitySlider.Get()), 5.f);
    // Saving cuts the fraction off and does not round: 7.8 is stored as 7, and the slider is moved
    // to 7 to show the value that was kept.
    HudWidgets::SetSliderValue(gc->senstivitySlider.Get(), 7.8f);
    gc->SaveSenstivity();
    EXPECT_EQ(save().rerizorSenstivity, 7);
    EXPECT_EQ(HudWidgets::SliderValue(gc->senstivitySlider.Get()), 7.f);
    HudWidgets::SetSliderValue(gc->senstivitySlider.Get(), 2.f);
    // Discarding goes back to the saved 7 and drops the unsaved 2.
    gc->DiscardSenstivity();
    EXPECT_EQ(HudWidgets::SliderValue(gc->senstivitySlider.Get()), 7.f);
    gc->LoadRerizorSenstivity();
    EXPECT_TRUE(log.Contains("senstivity value loaded 7"));
}

TEST_F(OutcomeTest, ButtonsReachTheControllerByName) {
    OpenMode(GameMode::LevelMode);
    // Buttons call the controller by the text of the method's name, so nothing at compile time
    // notices a method that was renamed or left out of the registration. This list is the check
    // for that; a method newly tied to a button belongs in it.
    for (const char* name : {"PauseGame",         "ResumeGame",
                             "HideLevelBrief",    "ReviveAD",
                             "CancelRevive",      "LoadCurrentLevel",
                             "LoadNextLevel",     "LoadPreviousLevel",
                             "GameTimer",         "BoostHandler",
                             "OpenSettings",      "CloseSettings",
                             "SaveSenstivity",    "DiscardSenstivity",
                             "ShowRewardedVideo", "BoostStart",
                             "StoreOpen",         "ToggleAiCars",
                             "ResetTimerScale",   "TurnOffAudioListener",
                             "ButtonPressedSFX",  "CalculateRewardAmount",
                             "GiveRewards",       "MinusScore",
                             "IncreaseTime"})
        EXPECT_NE(gc->Type().methods.Find(name), nullptr) << name;
    // Takes the same route as a button: an object, the name of the component on it, the name of
    // the method and no arguments. The pause screen shows that the call arrived at the controller.
    Rz::PersistentCall call{Rz::Ref<Rz::GameObject>(go), "Lumo_GameController", "PauseGame", {}};
    EXPECT_TRUE(call.Invoke({}));
    EXPECT_TRUE(Shown(gc->Interface.PauseScreen));
}

}  // namespace
}  // namespace LevelTest

namespace LevelTest {
namespace {

using FacadeTest = LevelFixture;

TEST_F(FacadeTest, WithoutAdsAndAnalyticsEveryCallIsSkippedAndTheLevelGoesOn) {
    OpenMode(GameMode::LevelMode);
    auto& services = Game::GameServices::Of(engine);
    // The services are withdrawn only after the level has opened, so they go missing in the middle
    // of play, and what the opening had recorded is cleared below.
    services.Withdraw<Game::IAdsService>(&rec);
    services.Withdraw<Game::IAnalyticsEvents>(&rec);
    rec.events.clear();
    log.Clear();
    gc->PauseGame();
    gc->ResumeGame();
    gc->ReviveAD();
    // Together the calls above and this loss ask for the missing services several times, yet each
    // may be reported only once, and none may stop the level.
    gm().GameLoose(0);
    runner.RunSeconds(2);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Service not available: IAdsService"), 1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Service not available: IAnalyticsEvents"), 1);
    EXPECT_EQ(rec.mrecShown + rec.mrecHidden, 0);
    EXPECT_TRUE(rec.events.empty());
    // No ads service is treated like no video: the revive request ends in the popup, and the loss
    // skips the offer and shows the failure panel.
    EXPECT_TRUE(Shown(gc->NoAdPopup));
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
}

}  // namespace
}  // namespace LevelTest
