// The level clock: its read-out, the last-fifteen-seconds warning, the time-out of each mode, and
// the states that hold it still.

#include "core/Lumo_SaveSystem.h"
#include "core/SaveFileText.h"
#include "platform/services/Files.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using ClockTest = LevelFixture;

// Follows one authored level of 65 seconds from its first read-out to the loss. Reason 0 is the
// one for time running out, and the text, icon and panel checked near the end all follow from that
// index.
TEST_F(ClockTest, OneMinuteFiveReadsAsClockTextTurnsRedAtFifteenAndLosesAtZero) {
    Author();
    gc->EnableReason = true;
    // The pulse of the warning is played by a tween on the clock text. The component is added
    // before the level goes active, so that it is there when the warning starts it and when the
    // end of the level stops it.
    gc->Interface.TimerText->AddComponent<Rz::TweenAnimation>();
    go->SetActive(true);
    EXPECT_EQ(gc->CurrentTime(), "01:05");
    EXPECT_EQ(HudWidgets::Text(gc->Interface.TimerText.Get()), "01:05");

    // One second before the limit nothing may have changed yet; together with the checks at 15
    // this pins the exact second at which the warning starts.
    ASSERT_TRUE(RunUntilTime(16));
    EXPECT_EQ(HudWidgets::TextColor(gc->Interface.TimerText.Get()), (Rz::Color{1, 1, 1, 1}));
    EXPECT_EQ(rec.CountSound(SoundType::CountDown), 0);
    ASSERT_TRUE(RunUntilTime(15));
    EXPECT_EQ(gc->CurrentTime(), "00:15");
    EXPECT_EQ(HudWidgets::TextColor(gc->Interface.TimerText.Get()),
              Lumo_GameController::kClockWarningColor);
    EXPECT_EQ(rec.CountSound(SoundType::CountDown), 1);
    EXPECT_TRUE(gc->Interface.TimerText->GetComponent<Rz::TweenAnimation>()->IsPlaying());

    ASSERT_TRUE(runner.RunUntil([&] { return gm().CurrentGameState == GameState::GameLoose; }, 20));
    EXPECT_EQ(gc->LevelTime, 0);
    EXPECT_EQ(gc->CurrentTime(), "00:00");
    // The sound plays at every value from 15 down to 0, both included, which makes 16 and not 15.
    EXPECT_EQ(rec.CountSound(SoundType::CountDown), 16);
    EXPECT_EQ(gc->lastReasonIndex, 0);
    EXPECT_TRUE(gc->IsGameEnd());
    EXPECT_FALSE(gc->Interface.TimerText->GetComponent<Rz::TweenAnimation>()->IsPlaying());
    EXPECT_EQ(gc->Interface.TimerText->GetTransform().LocalScale(), Rz::Vec3(1));
    EXPECT_EQ(HudWidgets::Text(gc->Interface.ReasonText.Get()), "Time is up");
    EXPECT_EQ(HudWidgets::Sprite(gc->Interface.ReasonIcon.Get()), "clock");
    EXPECT_TRUE(Shown(gc->Interface.ReasonPanel));
    // No video ready: straight to the failure panel.
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
    EXPECT_TRUE(rec.HasEvent("fail:mode_3_gameplay_failed_1"));
    EXPECT_TRUE(rec.HasAd(PlacementNames::LevelFailed));
    EXPECT_EQ(rec.CountSound(SoundType::CarFailed), 1);
    EXPECT_EQ(rec.CountSound(SoundType::LevelFailed), 1);

    // Half a second later the scene freezes behind the panels; the clock no longer runs.
    runner.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.01f);
    EXPECT_FALSE(gc->IsInvoking("GameTimer"));
}

TEST_F(ClockTest, TimeOutDecidesByMode) {
    struct Case {
        GameMode mode;
        // How many objectives the recorder reports as left. No value means that nobody can tell,
        // and the level then counts them as open, so the player loses.
        std::optional<int> rampageObjectives;
        bool won;
        int coins;
        const char* event;
    };
    const Case cases[] = {
        {GameMode::RerizorChaser, 0, false, 0, "fail:mode_1_gameplay_failed"},
        {GameMode::RerizorRampage, 0, true, 100, "complete:mode_2_gameplay_complete"},
        {GameMode::RerizorRampage, 1, false, 0, "fail:mode_2_gameplay_failed"},
        {GameMode::RerizorRampage, std::nullopt, false, 0, "fail:mode_2_gameplay_failed"},
        {GameMode::RerizorSurvival, 0, true, 100, "complete:mode_4_gameplay_complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        // Assigning in place empties the record but keeps the object's address, which the services
        // hold as an unowned provider.
        rec = Recorder{};
        rec.rampageObjectives = c.rampageObjectives;
        Rz::Time::SetTimeScale(1.f);
        OpenMode(c.mode);
        // The state outlives the destroyed level. Without this reset a loss in one case could
        // still be read as the result of the next.
        gm().CurrentGameState = GameState::None;
        const int coinsBefore = save().Coins;
        // Rampage and Survival start their clock when the briefing closes.
        if (c.mode != GameMode::RerizorChaser) gc->HideLevelBrief();
        ASSERT_TRUE(runner.RunUntil([&] { return gc->IsGameEnd(); }, 80));
        // A loss in the modes shows its panel a second after the end, so events, coins and panels
        // are read only after that delay.
        runner.RunSeconds(2);
        EXPECT_EQ(save().Coins - coinsBefore, c.coins);
        EXPECT_EQ(gm().CurrentGameState == GameState::GameLoose, !c.won);
        EXPECT_TRUE(rec.HasEvent(c.event));
        EXPECT_EQ(Shown(gc->Interface.GameComplete), c.won);
        if (c.mode != GameMode::RerizorChaser) {
            EXPECT_TRUE(
                rec.HasAd(c.won ? PlacementNames::LevelComplete : PlacementNames::LevelFailed));
        }
        // The extra frame lets the old level go before the next one opens.
        Rz::Destroy(go);
        runner.RunFrames(1);
    }
    // This line comes from the Rampage case without a value; the log is not cleared between cases,
    // so it can be checked once after the loop.
    EXPECT_TRUE(log.Contains("ModesManager not found: Rampage objectives count as open"));
}

TEST_F(ClockTest, RampageTimeOutKeepsTheBestDestroyedCarCount) {
    OpenMode(GameMode::RerizorRampage);
    // A stored record lower than the five cars to come, so the time-out has to replace it.
    save().previousDestroyedCars = 2;
    for (int i = 0; i < 5; ++i)
        gc->AddDestoyedCar();
    EXPECT_EQ(HudWidgets::Text(gc->carDestroyedText.Get()), "Destroyed Vehicles : 5");
    gc->HideLevelBrief();
    ASSERT_TRUE(runner.RunUntil([&] { return gc->IsGameEnd(); }, 80));
    EXPECT_EQ(save().previousDestroyedCars, 5);
}

TEST_F(ClockTest, SurvivalKeepsTheBetterHighScoreWhenTheClockRunsOut) {
    // One record below the 120 points scored and one above: the first must rise to 120, the second
    // must stay at 900.
    for (int best : {40, 900}) {
        SCOPED_TRACE(best);
        OpenMode(GameMode::RerizorSurvival);
        save().previousHighScore = best;
        save().playerHighScore = 0;
        gc->HideLevelBrief();
        for (int i = 0; i < 120; ++i)
            gc->AddHighScore();
        EXPECT_EQ(HudWidgets::Text(gc->highScoreText.Get()), "HighScore : 120");
        ASSERT_TRUE(runner.RunUntil([&] { return gc->IsGameEnd(); }, 80));
        EXPECT_EQ(save().previousHighScore, std::max(best, 120));
        Rz::Destroy(go);
        runner.RunFrames(1);
        // The end of a level slows time down, and score steps count only at scale 1. Without this
        // the second pass could not score its 120 points.
        Rz::Time::SetTimeScale(1.f);
    }
}

// Authored times near the int range saturate instead of overflowing (UBSan halts on overflow).
TEST_F(ClockTest, HugeAuthoredTimesSaturate) {
    Author();
    // Minutes times 60 plus seconds is far beyond an int here, so both the product and the sum
    // have to be held at the limit.
    gc->Levels[0].Minutes = 2147483647;
    gc->Levels[0].Seconds = 2147483647;
    Open();
    // The bound sits 7 below the largest int and so allows for a few ticks taken while opening.
    EXPECT_GE(gc->LevelTime, 2147483640);
    // Thirty more seconds would pass the limit from here, so the addition must saturate too.
    gc->IncreaseTime();
    EXPECT_EQ(gc->LevelTime, 2147483647);
}

// The records a level end changes reach the file: written after their last change, also when
// there is no mode left to unlock.
TEST_F(ClockTest, LevelEndRecordsReachTheFile) {
    struct Case {
        GameMode mode;
        bool loseByHealth;
        int currentMode;
    };
    // With four modes, currentMode 3 is the last index and leaves nothing to unlock, while 1 still
    // has a mode after it. The records have to be written on both paths, and for a loss by health
    // as well as for a time-out.
    for (Case c :
         {Case{GameMode::RerizorSurvival, false, 1}, Case{GameMode::RerizorSurvival, false, 3},
          Case{GameMode::RerizorSurvival, true, 3}, Case{GameMode::RerizorRampage, false, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.loseByHealth);
        OpenMode(c.mode);
        gm().currentMode = c.currentMode;
        save().TotalModes = 4;
        save().rerizorGameModes.assign(4, RerizorGameMode(true));
        // The old records, 40 points and 2 cars, lie below what the level is about to reach.
        // Finding 120 or 5 on disk therefore proves that this level's end wrote the file.
        save().previousHighScore = 40;
        save().playerHighScore = 0;
        save().previousDestroyedCars = 2;
        // One objective left makes the Rampage case a loss, and the car count must be saved all
        // the same.
        rec.rampageObjectives = 1;
        gc->HideLevelBrief();
        for (int i = 0; i < 120; ++i)
            gc->AddHighScore();
        for (int i = 0; i < 5; ++i)
            gc->AddDestoyedCar();
        // Ten hits empty the health bar, so in this case the level is over before the clock
        // matters and the wait below returns early.
        if (c.loseByHealth)
            for (int i = 0; i < 10; ++i)
                gc->MinusHealth();
        ASSERT_TRUE(runner.RunUntil([&] { return gc->IsGameEnd(); }, 80));
        runner.RunSeconds(1.5);
        auto bytes = Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
        ASSERT_TRUE(bytes);
        // The file holds scrambled text. It is turned back with the save system's own functions
        // and then read into a fresh SaveData, so the checks see what was written and not the
        // record in memory.
        auto json = Lumo_SaveSystem::UnscrambleText(*bytes, Lumo_SaveSystem::GetIntegerValue());
        ASSERT_TRUE(json);
        SaveData onDisk;
        std::string error;
        ASSERT_TRUE(SaveFileText::ReadRecord(*json, onDisk, error)) << error;
        if (c.mode == GameMode::RerizorSurvival)
            EXPECT_EQ(onDisk.previousHighScore, 120);
        else
            EXPECT_EQ(onDisk.previousDestroyedCars, 5);
        Rz::Destroy(go);
        runner.RunFrames(1);
        Rz::Time::SetTimeScale(1.f);
    }
}

TEST_F(ClockTest, ClockHoldsStillWhileBriefingPauseOrSettingsAreOpen) {
    Author();
    gc->EnableBriefing = true;
    Open();
    const int start = gc->LevelTime;
    runner.RunSeconds(3);
    EXPECT_EQ(gc->LevelTime, start);  // briefing open
    gc->HideLevelBrief();
    // The extra 0.05 s puts the check just past the second tick, well away from the third.
    runner.RunSeconds(2.05);
    EXPECT_EQ(gc->LevelTime, start - 2);

    gc->PauseGame();
    EXPECT_TRUE(Shown(gc->Interface.PauseScreen));
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.01f);
    EXPECT_TRUE(rec.HasAd(PlacementNames::PauseScreen));
    EXPECT_EQ(rec.mrecShown, 1);
    runner.RunSeconds(150);  // 1.5 s of game time at the pause scale
    // At the pause scale a running clock would have ticked once in those 1.5 s, so an unchanged
    // time shows that the state stops it, not merely the slow scale.
    EXPECT_EQ(gc->LevelTime, start - 2);
    gc->ResumeGame();
    EXPECT_FALSE(Shown(gc->Interface.PauseScreen));
    EXPECT_EQ(rec.mrecHidden, 1);
    EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);

    gc->OpenSettings();
    EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
    runner.RunSeconds(150);
    EXPECT_EQ(gc->LevelTime, start - 2);
    gc->CloseSettings();
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
    // One tick after closing: the clock goes on from where it was held, and the time spent in
    // pause and settings is not taken off.
    runner.RunSeconds(1.05);
    EXPECT_EQ(gc->LevelTime, start - 3);
}

TEST_F(ClockTest, IncreaseTimeAndTheTimerScaleReset) {
    OpenMode(GameMode::LevelMode);
    const int t = gc->LevelTime;
    gc->IncreaseTime();
    EXPECT_EQ(gc->LevelTime, t + 30);
    gc->Interface.TimerText->GetTransform().SetLocalScale(Rz::Vec3(1.4f));
    gc->ResetTimerScale();
    EXPECT_TRUE(log.Contains("Reset Timer"));
    // The scale is back at 1 within about a second, so it is read after that and not right after
    // the call.
    runner.RunSeconds(1.1);
    EXPECT_EQ(gc->Interface.TimerText->GetTransform().LocalScale(), Rz::Vec3(1));
}

}  // namespace
}  // namespace LevelTest
