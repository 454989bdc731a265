// The car tutorial built in code: its pedal and arrow hints, the boost zone, the dead zone, the
// tornado's mover and the save flag.

#include "gameplay/CarTutorialManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/gameplay/RewardsTestSupport.h"

namespace RewardsTest {
namespace {

// Holds a complete car tutorial with its storm, zones and player car, already awake and one frame
// old when a test body starts.
class CarTutorialTest : public RewardsFixture {
  protected:
    // The physics module and the tutorial mode are in place before Build, because Build wakes the
    // manager and runs a frame.
    CarTutorialTest() {
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        GameManager::Instance().CurrentTutMode = TutorialModes::CarTutorial;
        Build();
    }

    CarTutorialManager* m = nullptr;
    Rz::GameObject* car = nullptr;
    RerizorTutZone *boostZone = nullptr, *deadZone = nullptr;

    // Wires the tree by hand while its root is dormant, so the manager does not wake before its
    // references are set. Activating the root must stay the last step before the frame.
    void Build() {
        Rz::GameObject& root = Dormant("CarTutorial");
        m = root.AddComponent<CarTutorialManager>();
        m->Instructions = {"Press the gas pedal", "Drive next to the storm", "Charge the boost",
                           "Escape the storm"};
        // One tick box per instruction, in the same order, so both lists have four entries.
        for (size_t i = 0; i < m->Instructions.size(); ++i)
            m->CheckMarks.emplace_back(Child("Tick", root).AddComponent<Rz::Toggle>());
        m->GasButton = Child("Gas", root).AddComponent<Rz::Button>();
        m->BrakeButton = Child("Brake", root).AddComponent<Rz::Button>();
        m->RightArrowButton = Child("Right", root).AddComponent<Rz::Button>();
        m->LeftArrowButton = Child("Left", root).AddComponent<Rz::Button>();
        m->ControlsCanvas = Child("Arrows", root).AddComponent<Rz::CanvasGroup>();
        m->AccelerationCanvas = Child("Pedals", root).AddComponent<Rz::CanvasGroup>();
        m->ControlsBG = &Child("ArrowsBG", root);
        // Starts hidden, so a test that finds it active knows the manager has shown it.
        m->AccelerationBG = &Child("PedalsBG", root, false);
        m->NOSBG = &Child("NosBG", root, false);
        m->RightCanvasTap = &Child("RightTap", root);
        m->LeftCanvasTap = &Child("LeftTap", root);
        m->InstructionTxt = Child("Instruction", root).AddComponent<Rz::Text>();
        m->InstructionTitle = Child("Title", root).AddComponent<Rz::Text>();
        m->InstructionPanel = &Child("Panel", root);
        Rz::GameObject& bar = Child("NosBar", root);
        m->NOSFilledImg = Child("Fill", bar).AddComponent<Rz::Image>();
        // Boost adds to the fill already there, so the bar has to start empty for the fractions
        // checked in the tests.
        m->NOSFilledImg->SetFillAmount(0);
        m->FlagBarFill = Child("Flag", root).AddComponent<Rz::Image>();
        m->FlagBarFill->SetFillAmount(0);
        m->CompletePanel = &Child("Complete", root, false);
        m->CompleteTxt = Child("CompleteText", root).AddComponent<Rz::Text>();
        m->StartingTrigger = &Child("Start", root, false);
        // The storm stays dormant when the root wakes; its object carries both the mover and the
        // boost zone, and the dead zone is its child.
        Rz::GameObject& tornado = Dormant("AiRerizor", &root);
        m->AiRerizorControl = tornado.AddComponent<MoveBetweenWaypoints>();
        m->AiRerizor = &tornado;
        boostZone = tornado.AddComponent<RerizorTutZone>();
        Rz::GameObject& dead = Dormant("DeadZone", &tornado);
        dead.SetTag("Dead Zone");
        deadZone = dead.AddComponent<RerizorTutZone>();
        m->DeadZone = &dead;
        car = &Rz::GameObject::Create("Car");
        car->SetTag("Player");
        car->AddComponent<Rz::CarController>();
        car->AddComponent<Rz::Rigidbody>();
        m->PlayerCar = car;
        root.SetActive(true);
        runner.RunFrames(1);
    }
};

TEST_F(CarTutorialTest, PedalThenArrowHintsEachReactToTheirFirstPressOnly) {
    EXPECT_EQ(m->InstructionTitle->GetText(), "car tutorial");
    EXPECT_TRUE(events->Has("tutorial_start_car"));
    EXPECT_FALSE(m->AiRerizor->ActiveSelf());
    EXPECT_TRUE(m->AccelerationBG->ActiveSelf());
    runner.RunSeconds(1);
    EXPECT_TRUE(m->RightCanvasTap->ActiveSelf());
    EXPECT_TRUE(m->StartingTrigger->ActiveSelf());
    // The fill's parent is the whole boost bar, which is still hidden at this step.
    EXPECT_FALSE(m->NOSFilledImg->GetTransform().Parent()->GetGameObject().ActiveSelf());
    m->GasButton->Press();
    EXPECT_FALSE(m->AccelerationBG->ActiveSelf());
    EXPECT_TRUE(m->ControlsBG->ActiveSelf());
    EXPECT_TRUE(m->LeftCanvasTap->ActiveSelf());
    // "Move Car with Arrows " (21 letters) is typed in 1.05 s.
    runner.RunSeconds(0.95);
    EXPECT_LT(m->InstructionTxt->GetText().size(), 21u);
    // Together 1.10 s have now passed, just over the 1.05 s the text needs; after 0.95 s it was
    // still incomplete.
    runner.RunSeconds(0.15);
    EXPECT_EQ(m->InstructionTxt->GetText(), "Move Car with Arrows ");
    // Shown again by hand, so that a hint reacting a second time would be seen to hide it.
    m->ControlsBG->SetActive(true);
    m->BrakeButton->Press();  // the pedals' hint is spent
    EXPECT_EQ(m->InstructionTxt->GetText(), "Move Car with Arrows ");
    m->LeftArrowButton->Press();
    EXPECT_FALSE(m->ControlsBG->ActiveSelf());
    EXPECT_FALSE(m->LeftCanvasTap->ActiveSelf());
    // The 13 letters of the next text need 0.65 s at the same typing speed.
    runner.RunSeconds(1);
    EXPECT_EQ(m->InstructionTxt->GetText(), "Go to marker ");
    m->ControlsBG->SetActive(true);
    m->RightArrowButton->Press();
    EXPECT_TRUE(m->ControlsBG->ActiveSelf());
}

TEST_F(CarTutorialTest, LeavingTheBoostZoneKeepsTheBarAndFillingGoesOnFromThere) {
    // Moves the index from 0 to 1; the first entry into the boost zone then makes it 2.
    m->InstructionCompleted();  // to the storm
    runner.RunSeconds(1);
    EXPECT_TRUE(m->AiRerizor->ActiveSelf());
    // The bar gains half the seconds passed in: 1.2 gives 0.6, a later 0.4 lifts it to 0.8, and
    // 1.0 more would make 1.3 but stops at 1.
    boostZone->CarInZone(*car, 1.2f);
    EXPECT_EQ(m->InstructionIndex, 2);  // the first entry completes one instruction
    EXPECT_NEAR(m->NOSFilledImg->FillAmount(), 0.6f, 1e-5);
    EXPECT_TRUE(car->GetComponent<Rz::CarController>()->useNOS);
    EXPECT_TRUE(m->isCarinZone);
    // No zone call is made during this second, and the bar neither fills nor drains.
    runner.RunSeconds(1);
    boostZone->CarLeft();
    EXPECT_FALSE(m->isCarinZone);
    EXPECT_NEAR(m->NOSFilledImg->FillAmount(), 0.6f, 1e-5);
    boostZone->CarInZone(*car, 0.4f);
    // Coming back does not complete another instruction; only the fill moves.
    EXPECT_EQ(m->InstructionIndex, 2);
    EXPECT_NEAR(m->NOSFilledImg->FillAmount(), 0.8f, 1e-5);
    boostZone->CarInZone(*car, 1.f);
    EXPECT_FLOAT_EQ(m->NOSFilledImg->FillAmount(), 1.f);
    EXPECT_TRUE(boostZone->IsBoostFilled);
    boostZone->CarLeft();
    EXPECT_TRUE(m->isCarinZone);  // once full, leaving changes nothing
}

TEST_F(CarTutorialTest, DeadZoneThrowsEveryTimeAndCompletesTheLastInstructionOnce) {
    auto* body = car->GetComponent<Rz::Rigidbody>();
    // With gravity on, the car would fall during the seconds run below, and its downward speed
    // would spoil the check on the throw.
    body->SetUseGravity(false);
    // Three completions take the index from 0 to 3, the last of the four instructions, where the
    // dead zone counts.
    for (int i = 0; i < 3; ++i)
        m->InstructionCompleted();
    ASSERT_TRUE(m->DangerZoneInstruction());
    m->AiRerizor->SetActive(true);
    runner.RunSeconds(1);
    // The storm, already set moving by the boost zone, comes for the car.
    m->MoveRerizor();
    // Build gives the mover no way points, so a storm moving along x can only be following the car
    // placed there.
    car->GetTransform().SetPosition({30, 0, 0});
    runner.RunSeconds(1);
    EXPECT_GT(m->AiRerizor->GetTransform().Position().x, 10.f);
    deadZone->DeadZoneHit(*car);
    // Completion, the save flag and the event are there as soon as the hit returns; the panel and
    // its message need time.
    EXPECT_TRUE(m->IsCompleted());
    EXPECT_TRUE(SaveData::Instance->carTutorial);
    EXPECT_TRUE(events->Has("tutorial_end_car"));
    const float first = body->Velocity().y;
    EXPECT_GT(first, 5.f);
    deadZone->DeadZoneHit(*car);  // thrown again, nothing more completed
    // No frame runs between the two hits, so the gain in upward speed comes from the second throw
    // alone.
    EXPECT_GT(body->Velocity().y, first + 5.f);
    // The message has 44 letters, 2.2 s of typing, so with the first second it is done at 3.2 s.
    runner.RunSeconds(3.5);  // a second, then the message typed at 20 letters a second
    EXPECT_TRUE(m->CompletePanel->ActiveSelf());
    EXPECT_EQ(m->CompleteTxt->GetText(), "Congratulations! your tutorial is completed.");
}

TEST_F(CarTutorialTest, MoverLoopsItsWayPointsUntilTheLastInstruction) {
    Rz::GameObject& a = Rz::GameObject::Create("A");
    a.GetTransform().SetPosition({3, 0, 0});
    Rz::GameObject& b = Rz::GameObject::Create("B");
    b.GetTransform().SetPosition({3, 0, 3});
    auto* mover = m->AiRerizorControl.Get();
    mover->waypoints = {&a.GetTransform(), &b.GetTransform()};
    // The index is still 0 here, so the storm follows its way points and not the car.
    m->MoveRerizor();
    m->AiRerizor->SetActive(true);
    // 0.3 s cover 4.5 units, between the first point at 3 and the second at 6 along the path; 0.2
    // s more make 7.5, so the index wraps to 0.
    runner.RunSeconds(0.3);  // 3 units at 15 a second: past the first point
    EXPECT_EQ(mover->currentWaypointIndex, 1);
    runner.RunSeconds(0.2);  // past the second: back to the first
    EXPECT_EQ(mover->currentWaypointIndex, 0);
}

}  // namespace
}  // namespace RewardsTest
