// The roaming tornado of the car modes on a level controller built in code: the band, the mode
// rules and their routines, the dead-zone throw and the health, the perfect-zone reset, the
// indicators, and the blinking indicator.

#include <gtest/gtest.h>

#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/IndicatorBlink.h"
#include "gameplay/RerizorBehaviour.h"
#include "gameplay/RerizorBehaviourSelector.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using LevelTest::GameMode;

class RoamingRerizorTest : public LevelTest::LevelFixture {
  protected:
    RoamingRerizorTest() {
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    }

    // Opens `mode` with the tornado at the origin, the player car `distance` units along +x,
    // and hands both to the selector as closing the briefing would.
    void Start(GameMode mode, float distance) {
        Author();
        gc->ModeType = mode;
        for (int i = 0; i < 2; ++i) {
            Rz::GameObject& ind = Obj(i == 0 ? "IndicatorLeft" : "IndicatorRight", hud);
            ind.AddComponent<Rz::Image>()->color = Rz::Color(0.9f, 0.6f, 0.2f, 0.5f);
            gc->indicators.push_back(&ind);
        }
        Open();
        Rz::GameObject& points = Obj("Waypoints");
        points.SetTag("RerizorPoints");
        for (float z : {300.f, -300.f})
            Obj("Point", &points).GetTransform().SetPosition({0, 0, z});
        tornado = &Obj("RoamingRerizor");
        tornado->SetTag("Rerizor");
        for (const char* zone : {"Warning Zone", "Perfect Zone", "Dead Zone"})
            Obj(zone, tornado).SetTag(zone);
        tornado->AddComponent<RerizorBehaviour>();
        player = &Obj("PlayerCar");
        player->SetTag("Player");
        body = player->AddComponent<Rz::Rigidbody>();
        body->SetUseGravity(false);
        Place(distance);
        mode_ = tornado->GetComponent<GameModeOnRerizorBehaviour>();
        Rz::GameObject& host = Obj("Assistant");
        host.AddComponent<RerizorBehaviourSelector>()->ModeOn(tornado, player);
    }
    // Puts the player `distance` units from the tornado along +x.
    void Place(float distance) {
        Rz::Vec3 t = tornado->GetTransform().Position();
        player->GetTransform().SetPosition({t.x + distance, t.y, t.z});
    }
    float Distance() const {
        return glm::length(tornado->GetTransform().Position() - player->GetTransform().Position());
    }
    float Alpha(int i) { return gc->indicators[i]->GetComponent<Rz::Image>()->color.a; }
    Rz::NavMeshAgent* Agent() { return tornado->GetComponent<Rz::NavMeshAgent>(); }

    Rz::GameObject* tornado = nullptr;
    Rz::GameObject* player = nullptr;
    Rz::Rigidbody* body = nullptr;
    GameModeOnRerizorBehaviour* mode_ = nullptr;
};

TEST(RoamingRerizorBand, BothEndsAreOpen) {
    struct Case {
        float distance;
        bool inBand;
    } cases[] = {{0, false}, {19.99f, false}, {20, false}, {20.01f, true},
                 {40, true}, {59.99f, true},  {60, false}, {60.01f, false}};
    for (auto c : cases)
        EXPECT_EQ(GameModeOnRerizorBehaviour::InBand(c.distance), c.inBand) << c.distance;
}

TEST_F(RoamingRerizorTest, TheTornadoTakesAnAgentAndTheModeBehaviour) {
    Start(GameMode::RerizorChaser, 200);
    auto* agent = Agent();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->Height(), 2.f);
    EXPECT_FLOAT_EQ(agent->Radius(), 1.f);
    EXPECT_FLOAT_EQ(agent->Speed(), 20.f);
    ASSERT_NE(mode_, nullptr);
    EXPECT_EQ(GameModeOnRerizorBehaviour::Instance(), mode_);
    // Chaser: the warning zone goes, the tornado roams towards a way point, the target is set.
    EXPECT_FALSE(tornado->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tornado->GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
    EXPECT_NE(mode_->_currentDest.Get(), nullptr);
    EXPECT_EQ(gc->targetScore, 7000);
}

TEST_F(RoamingRerizorTest, ChaserScoresOnlyInsideTheBandAndRecolours) {
    Start(GameMode::RerizorChaser, 20);
    runner.RunFrames(1);
    EXPECT_EQ(gc->_score, 0);
    EXPECT_FLOAT_EQ(Alpha(0), 0.f);
    EXPECT_FLOAT_EQ(Alpha(1), 1.f);
    Place(40);
    runner.RunFrames(1);
    EXPECT_EQ(gc->_score, 4);
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.f);
    // Only the alpha changes.
    EXPECT_FLOAT_EQ(gc->indicators[0]->GetComponent<Rz::Image>()->color.r, 0.9f);
}

// The score counts by game time: two seconds in the band are worth the same 120 steps (480
// points) at 30, 60 or 144 frames a second, and so are two seconds out of it in Survival.
struct FrameRateCase {
    GameMode mode;
    float distance;
    int fps;
};

class ScoreByGameTime : public RoamingRerizorTest,
                        public testing::WithParamInterface<FrameRateCase> {};

TEST_P(ScoreByGameTime, TwoSecondsScoreTheSameWhateverTheFrameRate) {
    const FrameRateCase c = GetParam();
    Start(c.mode, c.distance);
    save().playerHighScore = 0;
    const int before = gc->_score;
    for (int frame = 0; frame < 2 * c.fps; ++frame) {
        Place(c.distance);  // wherever the tornado went, the player keeps its distance
        engine.Frame(1.0 / c.fps);
    }
    if (c.mode == GameMode::RerizorSurvival)
        EXPECT_NEAR(save().playerHighScore, 120, 1);
    else
        EXPECT_NEAR(gc->_score - before, 480, 4);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ScoreByGameTime,
                         testing::Values(FrameRateCase{GameMode::RerizorChaser, 40, 30},
                                         FrameRateCase{GameMode::RerizorChaser, 40, 60},
                                         FrameRateCase{GameMode::RerizorChaser, 40, 144},
                                         FrameRateCase{GameMode::LevelMode, 40, 30},
                                         FrameRateCase{GameMode::RerizorSurvival, 90, 30},
                                         FrameRateCase{GameMode::RerizorSurvival, 90, 144}));

TEST_F(RoamingRerizorTest, ChaserFleesOnceForTenSecondsWhileThePlayerStaysInTheBand) {
    Start(GameMode::RerizorChaser, 40);
    int frames = 0, fleeing = 0;
    // Keep the player 40 units away all along: the flight is not restarted while it runs.
    while (frames < 60 * 12) {
        Place(40);
        runner.RunFrames(1);
        ++frames;
        if (mode_->_isMoveAwayFromPlayer) {
            ++fleeing;
            EXPECT_FLOAT_EQ(Agent()->Speed(), 35.f);
        }
        if (!mode_->_isMoveAwayFromPlayer && fleeing > 0) break;
    }
    EXPECT_NEAR(fleeing / 60.0, 10.0, 0.1);
    EXPECT_FLOAT_EQ(Agent()->Speed(), 20.f);
    // Still in band: the rule applies again on the next frame.
    Place(40);
    runner.RunFrames(2);
    EXPECT_TRUE(mode_->_isMoveAwayFromPlayer);
    EXPECT_GT(gc->_score, 4 * 600);
}

TEST_F(RoamingRerizorTest, LevelModeFollowsThePlayerForTwentySeconds) {
    Start(GameMode::LevelMode, 50);
    runner.RunFrames(1);
    EXPECT_TRUE(mode_->_isOnToPlayer);
    EXPECT_FLOAT_EQ(gc->ScoreStep(), 0.001f);
    runner.RunSeconds(19.5);
    EXPECT_TRUE(mode_->_isOnToPlayer);
    runner.RunSeconds(1.0);
    EXPECT_FALSE(mode_->_isOnToPlayer);
}

TEST_F(RoamingRerizorTest, SurvivalClosesInAtSixtyUnitsASecondFromFarAway) {
    Start(GameMode::RerizorSurvival, 150);
    EXPECT_TRUE(mode_->_isOnToPlayer);
    // The perfect zone goes in Survival, the warning zone stays.
    EXPECT_TRUE(tornado->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tornado->GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
    runner.RunSeconds(0.5);
    EXPECT_NEAR(Distance(), 150.f - 30.f, 1.5f);
    EXPECT_FLOAT_EQ(Agent()->Speed(), 300.f);
    // Between 20 and 100 it closes in at 10 a second.
    Place(50);
    runner.RunFrames(1);
    float before = Distance();
    runner.RunSeconds(1.0);
    EXPECT_NEAR(before - Distance(), 10.f, 0.5f);
}

TEST_F(RoamingRerizorTest, SurvivalHighScoreClimbsEveryFrameOutsideTheBandEvenUpClose) {
    Start(GameMode::RerizorSurvival, 15);
    save().playerHighScore = 0;
    // Within 20 the tornado keeps closing in; out of band each frame counts.
    runner.RunFrames(10);
    EXPECT_EQ(save().playerHighScore, 10);
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.f);
    Place(40);
    runner.RunFrames(1);
    EXPECT_EQ(save().playerHighScore, 10);
    EXPECT_FLOAT_EQ(Alpha(0), 0.f);
    EXPECT_FLOAT_EQ(Alpha(1), 1.f);
}

TEST_F(RoamingRerizorTest, ADeadZoneHitCostsATenthOfHealthAndTheTornadoRetreatsFifteenSeconds) {
    Start(GameMode::RerizorSurvival, 3);
    const int vibrations = Rz::Device::VibrateCount();
    mode_->DeadZoneCollideEvent(*player);
    EXPECT_NEAR(HudWidgets::Fill(gc->healthBarFill.Get()), 0.9f, 1e-6f);
    EXPECT_EQ(Rz::Device::VibrateCount(), vibrations + 1);
    EXPECT_FALSE(mode_->_isOnToPlayer);
    EXPECT_TRUE(mode_->_isMoveAwayFromPlayer);
    runner.RunFrames(2);
    // Thrown up and, inside the pull radius, towards the tornado's centre.
    EXPECT_GT(body->Velocity().y, 5.f);
    EXPECT_LT(body->Velocity().x, 0.f);
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    float before = Distance();
    runner.RunSeconds(14.5);
    EXPECT_GT(Distance(), before + 250.f);
    EXPECT_FALSE(mode_->_isOnToPlayer);
    runner.RunSeconds(1.0);
    EXPECT_TRUE(mode_->_isOnToPlayer);
}

TEST_F(RoamingRerizorTest, TenDeadZoneHitsLoseTheSurvivalLevel) {
    Start(GameMode::RerizorSurvival, 80);
    for (int i = 0; i < 10; ++i)
        mode_->DeadZoneCollideEvent(*player);
    EXPECT_EQ(gm().CurrentGameState, LevelTest::GameState::GameLoose);
    EXPECT_TRUE(gc->IsGameEnd());
}

TEST_F(RoamingRerizorTest, AComputerCarIsThrownWithoutHealthLoss) {
    Start(GameMode::RerizorChaser, 200);
    Rz::GameObject& ai = Obj("AiCar");
    ai.SetTag("AI_Player");
    auto* aiBody = ai.AddComponent<Rz::Rigidbody>();
    aiBody->SetUseGravity(false);
    ai.GetTransform().SetPosition({3, 0, 0});
    mode_->DeadZoneCollideEvent(ai);
    runner.RunFrames(2);
    EXPECT_FLOAT_EQ(HudWidgets::Fill(gc->healthBarFill.Get()), 1.f);
    EXPECT_GT(aiBody->Velocity().y, 5.f);
    EXPECT_FALSE(mode_->_isMoveAwayFromPlayer);
    // A body without a rigid body is ignored, the player's health included.
    Rz::GameObject& bare = Obj("Bare");
    bare.SetTag("Player");
    mode_->DeadZoneCollideEvent(bare);
    EXPECT_FLOAT_EQ(HudWidgets::Fill(gc->healthBarFill.Get()), 1.f);
}

TEST_F(RoamingRerizorTest, ThePerfectZoneSendsTheTornadoBackToRoaming) {
    Start(GameMode::LevelMode, 40);
    auto keepInBand = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Place(40);
            runner.RunFrames(1);
        }
    };
    keepInBand(10);
    ASSERT_TRUE(mode_->_isOnToPlayer);
    mode_->PerfectZoneCollideEvent(*player);
    EXPECT_FALSE(mode_->_isOnToPlayer);
    EXPECT_FALSE(mode_->_isRunOnce);
    // The next entry into the band follows again; the stopped follow does not end it 10 s on.
    keepInBand(12);
    EXPECT_TRUE(mode_->_isOnToPlayer);
}

TEST_F(RoamingRerizorTest, ThePerfectZoneDoesNothingInSurvival) {
    Start(GameMode::RerizorSurvival, 80);
    mode_->PerfectZoneCollideEvent(*player);
    EXPECT_TRUE(mode_->_isOnToPlayer);
}

TEST_F(RoamingRerizorTest, FleeingWithoutAPlayerWarnsAndStays) {
    Start(GameMode::RerizorChaser, 200);
    mode_->_player = {};
    Rz::Vec3 before = tornado->GetTransform().Position();
    mode_->MoveAwayFromPlayer();
    EXPECT_TRUE(log.Contains("Player transform not set!"));
    EXPECT_EQ(tornado->GetTransform().Position(), before);
}

TEST_F(RoamingRerizorTest, AnIndicatorBlinksEveryHalfSecondAndStopsWithItsComponent) {
    Author();
    Open();
    Rz::GameObject& arrow = Obj("Arrow");
    auto* blink = arrow.AddComponent<IndicatorBlink>();
    runner.RunFrames(1);
    runner.RunSeconds(0.55);
    EXPECT_FALSE(arrow.ActiveSelf());
    // Hidden, it still comes back.
    runner.RunSeconds(0.5);
    EXPECT_TRUE(arrow.ActiveSelf());
    runner.RunSeconds(0.5);
    EXPECT_FALSE(arrow.ActiveSelf());
    Rz::Destroy(*blink);
    runner.RunSeconds(2.0);
    EXPECT_FALSE(arrow.ActiveSelf());
}

}  // namespace
