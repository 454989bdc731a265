// The computer cars, the boost and the tornado's steering.

#include "GameplayTestSupport.h"
#include "RampageRig.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/GroundCheck.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/PlacementManager.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RerizorRampageHandler.h"
#include "platform/engine/Time.h"

using namespace GameplayTest;

// Plays the rampage mode on the rig's tornado, plus the car spawner, the score board and the
// upright check, which need only a few objects of their own. Build adds the controller, the
// handler and an inactive car template to the rig; the handler's timers then run as the runner
// advances. Tests that change the mode or the tutorial state do so before Build, so that start-up
// already sees it. Results are read from the handler, the controller and the fixture's counters,
// and cars on the road are found by searching the scene, leaving the template out.
class RampageModeTest : public GameplayFixture {
  protected:
    // Its pointers are null until Build, or a test itself, assigns a built rig.
    RampageRig rig;
    RampageModeHandler* handler = nullptr;
    RerizorController* controller = nullptr;
    Rz::GameObject* carTemplate = nullptr;

    void Build() {
        rig = RampageRig::Build();
        controller = rig.tornado->AddComponent<RerizorController>();
        Rz::GameObject& whirl = Make("Whirl", "RerizorWhirl");
        whirl.GetTransform().SetParent(&rig.visual->GetTransform());
        Rz::GameObject& h = Make("RampageHandler", "RampageHandler");
        handler = h.AddComponent<RampageModeHandler>();
        Rz::GameObject& car = Make("AiCar");
        car.AddComponent<OnTriggerEvent>();
        // Five parts, so that child index 4 exists: the smash test checks that this last one gets
        // hidden.
        for (int i = 0; i < 5; ++i)
            Make("CarPart" + std::to_string(i)).GetTransform().SetParent(&car.GetTransform());
        // Inactive like a prefab, so the template takes no part in the scene; the cars are made
        // from it.
        car.SetActive(false);
        carTemplate = &car;
        handler->carPrefab = &car;
        for (int i = 0; i < 3; ++i) {
            Rz::GameObject& place = Make("Spawn" + std::to_string(i));
            // Places at x = 0, 10 and 20, all 50 ahead of the origin.
            place.GetTransform().SetPosition({10.f * i, 0, 50});
            handler->spawnLocations.emplace_back(&place);
        }
        Rz::GameObject& lines = Make("SpeedLinesFX");
        lines.SetActive(false);
        handler->SpeedParticlesPrefab = &lines;
    }
    std::vector<OnTriggerEvent*> Cars() const {
        std::vector<OnTriggerEvent*> out;
        // The search skips inactive objects, so cars that are made but still hidden do not appear.
        // The template is left out by identity, whatever its state.
        for (auto* c : Rz::FindObjectsOfType<OnTriggerEvent>())
            if (&c->GetGameObject() != carTemplate) out.push_back(c);
        return out;
    }
    int ActiveCars() const { return static_cast<int>(Cars().size()); }
};

TEST_F(RampageModeTest, OpeningWaveOfTenBlinksOnOffOn) {
    Build();
    runner.RunFrames(1);
    EXPECT_EQ(handler->carTemp.size(), 10u);
    EXPECT_EQ(ActiveCars(), 0);
    // The wave is made hidden, shown at about 2 seconds, hidden at 4 and shown for good at 5. The
    // extra 0.05 carries the checks just past each switch.
    runner.RunSeconds(2.05);
    EXPECT_EQ(ActiveCars(), 10);
    runner.RunSeconds(2.0);
    EXPECT_EQ(ActiveCars(), 0);
    runner.RunSeconds(1.0);
    EXPECT_EQ(ActiveCars(), 10);
    ASSERT_TRUE(handler->RerizorSpeedEffect);
    EXPECT_FALSE(handler->RerizorSpeedEffect->ActiveSelf());
}

TEST_F(RampageModeTest, NoCarsDuringTheTutorialButOnAFreshSave) {
    tutorialDone = false;  // a first game: the waves drive all the same
    Build();
    // An unfinished tutorial alone does not hold the waves back; the tutorial mode does, as the
    // next test shows.
    runner.RunSeconds(5.1);
    EXPECT_EQ(handler->carTemp.size(), 10u);
}

TEST_F(RampageModeTest, NoCarsDuringTheTutorial) {
    mode = 5;  // GameMode::Tutorial
    Build();
    // Six seconds outlast the whole opening sequence, so an empty list means no cars were made,
    // not that they are late.
    runner.RunSeconds(6);
    EXPECT_TRUE(handler->carTemp.empty());
}

TEST_F(RampageModeTest, SmashedCarAtLevelTwoPaysOnceAndBringsOneCar) {
    Build();
    rig.modes->currentLevel = 2;
    runner.RunSeconds(5.1);  // the opening wave is out
    ASSERT_EQ(ActiveCars(), 10);
    // Taken before the smash, because the gain is measured against it.
    float speed = controller->moveSpeed;
    OnTriggerEvent* car = Cars()[0];
    car->TriggerWith(*rig.trigger);
    // The repeat touch must pay nothing: every counter below stays at 1.
    car->TriggerWith(*rig.trigger);
    EXPECT_EQ(energy, 1);
    EXPECT_EQ(destroyedCars, 1);
    EXPECT_EQ(countOfCars, 1);
    EXPECT_EQ(rig.modes->CarsCounter, 1);
    EXPECT_FALSE(car->GetTransform().GetChild(4)->GetGameObject().ActiveSelf());
    // The list now holds just the replacement, made at once but still hidden.
    ASSERT_EQ(handler->carTemp.size(), 1u);
    EXPECT_FALSE(handler->carTemp[0]->ActiveSelf());
    // The speed gain comes with the car's removal a second after the smash: nothing at 0.95, then
    // 0.1 more at 1.05.
    runner.RunSeconds(0.95);
    EXPECT_FLOAT_EQ(controller->moveSpeed, speed);
    runner.RunSeconds(0.1);  // the car is gone: the tornado is a little faster
    EXPECT_NEAR(controller->moveSpeed, speed + 0.1f, 1e-5);
    // About two seconds after the smash the replacement is shown: 10 - 1 + 1 = 10.
    runner.RunSeconds(1.0);
    EXPECT_EQ(ActiveCars(), 10);  // nine left and the new one shown
}

TEST_F(RampageModeTest, CarBelowLevelTwoIsLeftAlone) {
    Build();
    rig.modes->currentLevel = 1;
    runner.RunSeconds(5.1);
    // The first touch has the right tag but a level too low; the second comes from an object that
    // is not the player.
    Cars()[0]->TriggerWith(*rig.trigger);
    Cars()[0]->TriggerWith(Make("Other"));
    EXPECT_EQ(energy, 0);
    EXPECT_EQ(rig.modes->CarsCounter, 0);
    // Longer than the one-second removal, so ten cars here means that none was taken away.
    runner.RunSeconds(2);
    EXPECT_EQ(ActiveCars(), 10);
}

TEST_F(RampageModeTest, BoostSetsSixtyAndEndsAtForty) {
    Build();
    runner.RunFrames(1);
    // An odd starting speed shows that the boost ends at a fixed 40 and does not restore what was
    // there before.
    controller->moveSpeed = 41.3f;
    Rz::GameObject& fx = Make("BoostFX");
    handler->boostParticles = &fx;
    handler->StartRerizorBoost();
    EXPECT_TRUE(handler->isUsingBoost);
    EXPECT_FLOAT_EQ(controller->moveSpeed, 60.f);
    EXPECT_TRUE(handler->RerizorSpeedEffect->ActiveSelf());
    ASSERT_TRUE(handler->_particles);
    EXPECT_EQ(handler->_particles->GetTransform().Parent(), &rig.tornado->GetTransform());
    handler->StopRerizorBoost();
    // The frame lets the removal of the particles take effect, after which the reference reads as
    // empty.
    runner.RunFrames(1);
    EXPECT_FALSE(handler->isUsingBoost);
    EXPECT_FLOAT_EQ(controller->moveSpeed, 40.f);
    EXPECT_FALSE(handler->RerizorSpeedEffect->ActiveSelf());
    EXPECT_FALSE(handler->_particles);
}

TEST_F(RampageModeTest, SlowMotionLastsFourRealSeconds) {
    Build();
    runner.RunFrames(1);
    handler->StartSlowMoEffect();
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.5f);
    handler->StartSlowMoEffect();  // ignored while slowed
    // Measured in real time: at half speed 3.9 seconds are only 1.95 of game time. A scaled timer
    // would still be running at 4.1, when the normal speed must be back.
    runner.RunSeconds(3.9);
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.5f);
    runner.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
}

TEST_F(RampageModeTest, ModeHandlerShowsAndHidesTheDisplay) {
    rig = RampageRig::Build();
    RerizorRampageHandler mh;
    // Hidden first, because building the rig ends by showing the display; starting with
    // InitializeMode would prove nothing.
    mh.CleanupMode();
    EXPECT_FALSE(rig.modes->RampageUIGameObject->ActiveSelf());
    mh.InitializeMode();
    EXPECT_TRUE(rig.modes->RampageUIGameObject->ActiveSelf());
}

TEST_F(RampageModeTest, OneShotSpawnerSpawnsOnce) {
    Rz::GameObject& spawner = Make("Spawner");
    // The spawner's children serve as its spawn points, which is why two are expected below.
    Make("P0").GetTransform().SetParent(&spawner.GetTransform());
    Make("P1").GetTransform().SetParent(&spawner.GetTransform());
    auto* s = spawner.AddComponent<CarSpawner>();
    Rz::GameObject& car = Make("TutCar");
    car.SetActive(false);
    s->CarPrefab = &car;
    s->SpawnNewCar();
    s->SpawnNewCar();
    EXPECT_EQ(s->CarSpawnPoints.size(), 2u);
    // Spawner, P0, P1 and a single car. The template is inactive and not found by tag, and a
    // second spawn would raise the count.
    EXPECT_EQ(Rz::GameObject::FindGameObjectsWithTag("Untagged").size(), 4u);  // + one car
}

TEST_F(RampageModeTest, HalfStickMovesAsFastAsFullAndTurnUsesSensitivity) {
    Build();
    runner.RunFrames(1);
    Rz::Transform& t = rig.tornado->GetTransform();
    // The stick gives only a direction: 40 units a second for 0.1 seconds is 4 units at half push,
    // and another 4 at full push.
    controller->Steer({0, 0.5f}, 0, 0.1f);
    EXPECT_NEAR(t.Position().z, 4.f, 1e-4);
    controller->Steer({0, 1.f}, 0, 0.1f);
    EXPECT_NEAR(t.Position().z, 8.f, 1e-4);

    // A stored sensitivity of 0 counts as 1, so that turning never stops; other values are used as
    // they are.
    struct Case {
        int stored, multiplier;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}};
    for (auto c : cases) {
        GameplayPorts::Get().RerizorSenstivity = [c] { return c.stored; };
        // Back to no rotation (w comes first), or the yaw of the earlier cases would add up.
        t.SetRotation(Rz::Quat{1, 0, 0, 0});
        // Full turn for 0.01 seconds gives 1 degree per multiplier, so 7 gives 7 degrees.
        controller->Steer({0, 0}, 1.f, 0.01f);
        EXPECT_EQ(controller->senstivityMultipliyer, c.multiplier);
        EXPECT_NEAR(t.EulerAngles().y, 1.f * c.multiplier, 1e-3);
    }
    // Forward follows the heading.
    t.SetRotation(Rz::Math::Euler(0, 90, 0));
    // The steps above have already moved the tornado, so the distance is taken from here. At a
    // heading of 90 degrees forward is +x.
    Rz::Vec3 before = t.Position();
    controller->Steer({0, 1}, 0, 0.1f);
    EXPECT_NEAR(t.Position().x - before.x, 4.f, 1e-3);
}

TEST_F(RampageModeTest, AirborneTornadoSnapsToGroundThenFalls) {
    Build();
    // The frame also gives DeltaTime the value that the fall below is computed with.
    runner.RunFrames(1);
    auto& p = GameplayPorts::Get();
    p.IsGrounded = [](Rz::GameObject&) { return false; };
    p.ControllerHeight = [](Rz::GameObject&) { return 4.f; };
    p.Raycast = [](Rz::Vec3, Rz::Vec3, float, Rz::Vec3& hit) {
        hit = {0, 1, 0};
        return true;
    };
    rig.tornado->GetTransform().SetPosition({0, 30, 0});
    controller->ApplyGravity();
    // The ray hits at height 1 and half the controller height of 4 is 2, so the tornado drops from
    // 30 to 3 and then falls 9.8 times the frame time in the same call.
    EXPECT_NEAR(rig.tornado->GetTransform().Position().y, 3.f - 9.8f * Rz::Time::DeltaTime(), 1e-4);
}

TEST(PlacementManager, ExtractIntCases) {
    // The first whole number in the text wins. A minus counts only right before a digit, so "a-b
    // 12-4" gives 12. No digits or a number too large for an int give 0, while both int limits
    // still parse. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{" Player                         7", 7},
                 {"-3 pts", -3},
                 {"no digits", 0},
                 {"", 0},
                 {"99999999999", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"a-b 12-4", 12}};
    for (auto c : cases)
        EXPECT_EQ(PlacementManager::ExtractInt(c.text), c.value) << c.text;
}

TEST_F(RampageModeTest, PlayerRowGoesAboveTheFirstLowerScore) {
    struct Case {
        // Against 120, 80 and 40: 90 goes before the 80 at index 1, 10 beats nobody and stays last
        // at 3, and 130 leads at 0.
        int score, index;
    } cases[] = {{90, 1}, {10, 3}, {130, 0}};
    for (auto c : cases) {
        Rz::GameObject& board = Make("Board");
        // Kept inactive while the rows are filled in; activating it below is what starts the
        // ranking.
        board.SetActive(false);
        auto* pm = board.AddComponent<PlacementManager>();
        for (const char* s : {"120", "80", "40"}) {
            Rz::GameObject& row = Make(s);
            row.GetTransform().SetParent(&board.GetTransform());
            GameplayPorts::Get().SetText(row, s);
            pm->opponentScores.emplace_back(&row);
        }
        Rz::GameObject& player = Make("PlayerRow");
        // Added last, so the player starts at index 3 and has to be moved up for the better
        // scores.
        player.GetTransform().SetParent(&board.GetTransform());
        pm->player = &player;
        GameplayPorts::Get().LevelScore = [c] { return c.score; };
        board.SetActive(true);
        EXPECT_EQ(Text(&player), " Player                         " + std::to_string(c.score));
        EXPECT_EQ(player.GetTransform().GetSiblingIndex(), c.index) << c.score;
        // The board goes before the next case, and the frame lets the removal take effect.
        Rz::Destroy(board);
        runner.RunFrames(1);
    }
}

TEST_F(RampageModeTest, TutorialHintHidesOnTheFirstPushRightOrForward) {
    tutorialDone = false;
    Build();
    runner.RunFrames(1);
    Rz::GameObject& tap = Make("LeftTap");
    int instruction = 3;
    // These ports hold references to locals, so they must not be called after the test returns.
    GameplayPorts::Get().TutorialLeftTap = [&] { return &tap; };
    GameplayPorts::Get().TutorialInstructionIndex = [&] { return instruction; };
    controller->Steer({-1, 0}, 0, 0.01f);  // straight left counts for neither
    EXPECT_TRUE(tap.ActiveSelf());
    EXPECT_FALSE(handler->RerizorSpeedEffect->ActiveSelf());
    controller->Steer({0, -1}, 0, 0.01f);  // backward shows the speed lines only
    EXPECT_TRUE(tap.ActiveSelf());
    EXPECT_TRUE(handler->RerizorSpeedEffect->ActiveSelf());
    controller->Steer({0.3f, 0}, 0, 0.01f);
    // Right has already hidden the hint; the forward push after it must not log a second time.
    controller->Steer({0, 1}, 0, 0.01f);
    EXPECT_FALSE(tap.ActiveSelf());
    EXPECT_TRUE(controller->isLeftJoystickClicked);
    EXPECT_EQ(log.Count("Left Joystick pressed"), 1);
}

TEST_F(RampageModeTest, VehicleOnItsSideIsSetUprightAfterASecondAndAHalf) {
    Rz::GameObject& car = Make("Car");
    auto* check = car.AddComponent<GroundCheck>();
    bool ground = false;
    GameplayPorts::Get().Raycast = [&](Rz::Vec3, Rz::Vec3, float, Rz::Vec3&) { return ground; };
    struct Case {
        // The limit is strict, so exactly 10 is left alone. Roll is compared in the 0 to 360
        // range, so 355 counts as far over.
        float roll;
        bool tested;
    } cases[] = {{5, false}, {10, false}, {90, true}, {355, true}};
    for (auto c : cases) {
        car.GetTransform().SetEulerAngles({0, 0, c.roll});
        check->_timePass = 0;
        // A single step of 1.6 passes the 1.5 seconds, and with the ray missing the ground the car
        // is set upright within this call.
        check->Step(1.6f);
        EXPECT_EQ(check->_timePass > 0, c.tested) << c.roll;
        EXPECT_EQ(car.GetTransform().EulerAngles().z < 0.01f, c.tested) << c.roll;
    }
    car.GetTransform().SetEulerAngles({0, 0, 90});
    // With 1 second already counted, another would pass the limit; the ray hitting ground clears
    // the timer instead and the car keeps its roll.
    check->_timePass = 1.0f;
    ground = true;
    check->Step(1.0f);
    EXPECT_EQ(check->_timePass, 0.f);
    EXPECT_NEAR(car.GetTransform().EulerAngles().z, 90.f, 1e-3);
}
