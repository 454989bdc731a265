// The tutorials built in code the way the tutorial scene authors them: the instructions and
// their completion, the save flags, the reward offer, the triggers and the menu overlay.

#include "gameplay/CarTutorialManager.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/TutorialReward.h"
#include "gameplay/TutorialTriggers.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/gameplay/RewardsTestSupport.h"

namespace RewardsTest {
namespace {

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::Scenes;

// The constructor sets the modes, Build assembles the tutorial and its reward offer, and the tests
// then act as the player by firing triggers, hitting cars and pressing buttons while the runner
// advances time.
class TornadoTutorialTest : public RewardsFixture {
  protected:
    // The modes are set here so that they are in place before Build switches the manager on. The
    // decline test later checks that GoToGameplay replaces both.
    TornadoTutorialTest() {
        GameManager::Instance().CurrentGameMode = GameMode::Tutorial;
        GameManager::Instance().CurrentTutMode = TutorialModes::RerizorTutorial;
    }

    // These are null until Build runs and point at engine objects, so they must not be used once
    // the tutorial root has been destroyed.
    TutorialManager* t = nullptr;
    TutorialReward* offer = nullptr;
    Rz::GameObject* carPrefab = nullptr;

    // Everything hangs under a root that stays inactive while the fields are filled in, so no
    // component starts with a half-wired tutorial. The default texts give four instructions: two
    // finished by triggers and two by car hits.
    void Build(std::vector<std::string> instructions = {"Turn with the right stick",
                                                        "Move with the left stick", "Smash a car",
                                                        "Boost and smash"}) {
        Rz::GameObject& root = Dormant("RerizorTutorial");
        Rz::GameObject& offerObj = Dormant("RewardedPanel", &root);
        // The card has to be created first, because the decline test reaches it as child 0 of the
        // panel.
        Child("Card", offerObj);
        offer = offerObj.AddComponent<TutorialReward>();
        offer->CashTxt = Child("Cash", offerObj).AddComponent<Rz::Text>();
        offer->CashReward = 500;
        offer->NoThanks = &Child("NoThanks", offerObj);
        offer->AdNotAvailable = &Child("AdNotAvailable", offerObj);
        t = root.AddComponent<TutorialManager>();
        t->Instructions = std::move(instructions);
        // One tick box per instruction, so Ticked() returns 4 when a default tutorial is complete.
        for (size_t i = 0; i < t->Instructions.size(); ++i)
            t->CheckMarks.emplace_back(Child("Tick", root).AddComponent<Rz::Toggle>());
        // Two triggers serve instructions 0 and 1. They start inactive, and the tests expect each
        // to be switched on when its instruction is reached.
        for (int i = 0; i < 2; ++i) {
            Rz::GameObject& trigger = Child("Trigger" + std::to_string(i), root, false);
            auto* tt = trigger.AddComponent<TutorialTrigger>();
            // The lambda reads t when the trigger fires, not when the listener is added.
            tt->OnTriggerEvent.AddListener([this] { t->InstructionCompleted(); });
            t->TutorialTriggers.emplace_back(&trigger);
        }
        t->InstructionPanel = &Child("InstructionPanel", root);
        t->currentText = Child("Instruction", root).AddComponent<Rz::Text>();
        t->InstructionTitle = Child("Title", root).AddComponent<Rz::Text>();
        t->CompletePanel = &Child("CompletePanel", root, false);
        t->CompletedTxt = Child("Completed", root).AddComponent<Rz::Text>();
        t->leftTap = &Child("LeftTap", root);
        t->RightTap = &Child("RightTap", root);
        t->AiCars = &Child("AiCars", root);
        t->leftCanvas = Child("LeftStick", root).AddComponent<Rz::CanvasGroup>();
        t->BoostBtn = Child("Boost", root, false).AddComponent<Rz::Button>();
        t->boostImage = Child("BoostBar", root).AddComponent<Rz::Image>();
        // This must outlast Typed(): the boost from the first hit has to be still running 1.5 s
        // later, when the next car is smashed.
        t->boostDuration = 3;
        t->RewardedPanel = &offerObj;
        Rz::GameObject& spawner = Dormant("Spawner", &root);
        Child("Place", spawner);
        carPrefab = &Dormant("CarPrefab");
        // The same tag is put on the cars that the tests pass to HitCar.
        carPrefab->SetTag("AI_Player");
        auto* cs = spawner.AddComponent<CarSpawner>();
        cs->CarPrefab = carPrefab;
        spawner.SetActive(true);
        t->_carSpawner = cs;
        // Activation comes last, after every reference is set. The single frame then lets the
        // tutorial start before a test looks at it.
        root.SetActive(true);
        runner.RunFrames(1);
    }
    // Types the current instruction out.
    void Typed() { runner.RunSeconds(1.5); }
    // The longest default text has 25 letters, so 26 steps of 0.02 s take 0.52 s and 1.5 s leaves
    // ample room.
    int Ticked() const {
        int n = 0;
        for (auto& m : t->CheckMarks)
            n += m->IsOn();
        return n;
    }
};

TEST_F(TornadoTutorialTest, StartsWithTheRightStickOnlyAndTypesLetterByLetter) {
    Build({std::string(50, 'x'), "b", "c", "d"});
    EXPECT_TRUE(events->Has("tutorial_start"));
    EXPECT_EQ(ads->banners, 1);
    EXPECT_EQ(t->InstructionTitle->GetText(), "rerizor tutorial");
    EXPECT_FALSE(t->AiCars->ActiveSelf());
    EXPECT_FALSE(t->RewardedPanel->ActiveSelf());
    // 51 steps of 0.02 s: not done at 0.9 s, done by 1.1 s.
    runner.RunSeconds(0.9);
    EXPECT_LT(t->currentText->GetText().size(), 50u);
    // At 0.9 s about 45 steps have run. The bounds of 30 and 50 show typing in progress without
    // depending on the exact frame count.
    EXPECT_GT(t->currentText->GetText().size(), 30u);
    // The hint waits for the whole text: it is still hidden at 0.9 s and shown at 1.1 s.
    EXPECT_FALSE(t->RightTap->ActiveSelf());
    runner.RunSeconds(0.2);
    EXPECT_EQ(t->currentText->GetText().size(), 50u);
    EXPECT_TRUE(t->RightTap->ActiveSelf());
    EXPECT_TRUE(t->TutorialTriggers[0]->ActiveSelf());
    // The left stick is hidden through its canvas group while its object stays in place. Alpha 0
    // alone would leave it able to take touches, so raycasts must be off as well.
    EXPECT_FLOAT_EQ(t->leftCanvas->Alpha(), 0.f);
    EXPECT_FALSE(t->leftCanvas->blocksRaycasts);
}

TEST_F(TornadoTutorialTest, EachInstructionIsCompletedByItsOwnActionThenTheFlagIsSaved) {
    Build();
    Typed();
    // 0: the first trigger, once.
    auto* trigger0 = t->TutorialTriggers[0]->GetComponent<TutorialTrigger>();
    // The second call must not count, otherwise the index would be 2 and the left stick
    // instruction would be skipped.
    trigger0->Fire();
    trigger0->Fire();
    EXPECT_EQ(t->InstructionIndex, 1);
    EXPECT_EQ(Ticked(), 1);
    EXPECT_FALSE(t->RightTap->ActiveSelf());
    Typed();
    // 1: the left stick comes back with its hint and the second trigger.
    EXPECT_FLOAT_EQ(t->leftCanvas->Alpha(), 1.f);
    EXPECT_TRUE(t->leftTap->ActiveSelf());
    EXPECT_TRUE(t->TutorialTriggers[1]->ActiveSelf());
    t->TutorialTriggers[1]->GetComponent<TutorialTrigger>()->Fire();
    Typed();
    // 2: the computer cars; the first hit completes it and starts a tutorial boost.
    EXPECT_EQ(t->InstructionIndex, 2);
    EXPECT_TRUE(t->AiCars->ActiveSelf());
    Rz::GameObject& aiCar = Rz::GameObject::Create("AiCar");
    aiCar.SetTag("AI_Player");
    // The hit detector is given no reference to the tutorial, so its hits have to find the running
    // manager by themselves.
    HitDetection& hits = *Rz::GameObject::Create("Rerizor").AddComponent<HitDetection>();
    hits.HitCar(aiCar);
    // The first hit has already started the boost, so counting this car again would complete
    // instruction 3 too. The index would still read 3, as it stays on the last instruction, so the
    // unsaved isTutorial flag checked below is what tells the two cases apart.
    hits.HitCar(aiCar);  // the same car again before it is gone
    EXPECT_EQ(t->InstructionIndex, 3);
    Typed();
    EXPECT_TRUE(t->BoostBtn->GetGameObject().ActiveSelf());
    EXPECT_EQ(t->_carSpawner->CarSpawn, 1);
    EXPECT_TRUE(t->isBoostActive);  // the boost after the first hit
    // The button is visible from this instruction on, but it cannot be pressed while a boost is
    // running.
    EXPECT_FALSE(t->BoostBtn->Interactable());
    EXPECT_FALSE(SaveData::Instance->isTutorial);
    // 3: a car smashed while the boost runs: the last instruction.
    Rz::GameObject& oneShot = Rz::GameObject::Create("OneShot");
    oneShot.SetTag("AI_Player");
    hits.HitCar(oneShot);
    EXPECT_TRUE(t->IsCompleted());
    EXPECT_EQ(Ticked(), 4);
    EXPECT_EQ(t->currentText->GetText(), "Tutorial Completed");
    EXPECT_TRUE(events->Has("tutorial_end"));
    EXPECT_FALSE(t->InstructionPanel->ActiveSelf());
    // The flag is in the file before the completion panel shows.
    EXPECT_FALSE(t->CompletePanel->ActiveSelf());
    EXPECT_TRUE(SaveData::Instance->isTutorial);
    // Clearing the flag in memory means that the true value after LoadProgress can come only from
    // the save.
    SaveData::Instance->isTutorial = false;
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(SaveData::Instance->isTutorial);
    runner.RunSeconds(2.5);
    EXPECT_TRUE(t->CompletePanel->ActiveSelf());
    EXPECT_EQ(t->CompletedTxt->GetText(), "Congratulations! your tutorial is completed.");
    // More completions change nothing.
    t->InstructionCompleted();
    // The index stops at 3, the last valid position for four instructions, instead of running past
    // the list.
    EXPECT_EQ(t->InstructionIndex, 3);
}

TEST_F(TornadoTutorialTest, FirstCarHitDuringABoostCompletesTwoInstructionsAtOnce) {
    // Five instructions leave room for a double step from 2 to 4. With four, the index would stop
    // at 3 and a single step would look the same.
    Build({"a", "b", "c", "d", "e"});
    // Jumping straight to the car instruction and running its handler gives an active boost before
    // any car has been hit, which is the condition for one hit to satisfy both instructions.
    t->InstructionIndex = 2;
    t->RerizorHandler();
    ASSERT_TRUE(t->isBoostActive);
    Rz::GameObject& car = Rz::GameObject::Create("AiCar");
    car.SetTag("AI_Player");
    Rz::GameObject::Create("Rerizor").AddComponent<HitDetection>()->HitCar(car);
    EXPECT_EQ(t->InstructionIndex, 4);
    runner.RunSeconds(1.6);
    // The smashed car must also be gone from the scene within 1.6 s of the hit.
    EXPECT_FALSE(Rz::GameObject::Find("AiCar"));
}

TEST_F(TornadoTutorialTest, RewardPaysOnlyOnTheWatchedVideoOnce) {
    Build();
    // The panel is opened directly, so the offer is tested without playing through the
    // instructions. Its decline button appears after about a second: hidden at 0.9 s, visible at
    // 1.1 s.
    t->RewardedPanel->SetActive(true);
    runner.RunSeconds(0.9);
    EXPECT_FALSE(offer->NoThanks->ActiveSelf());
    EXPECT_EQ(offer->CashTxt->GetText(), "$500");
    runner.RunSeconds(0.2);
    EXPECT_TRUE(offer->NoThanks->ActiveSelf());

    // With no video ready, a claim shows the notice and must leave no handler waiting, or a later
    // video could pay for it.
    ads->ready = false;
    offer->ClaimReward();
    EXPECT_TRUE(offer->AdNotAvailable->ActiveSelf());
    EXPECT_EQ(ads->Waiting(), 0);
    EXPECT_EQ(Coins(), 0);

    ads->ready = true;
    offer->ClaimReward();
    ads->Close();  // closed before its end: nothing paid, nothing left waiting
    EXPECT_EQ(ads->Waiting(), 0);
    EXPECT_EQ(ads->WaitingForClose(), 0);
    // A handler left over from the closed video would pay 500 here.
    ads->Complete();  // a later, unrelated video
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(t->RewardedPanel->ActiveSelf()) << "the offer stays open";

    offer->ClaimReward();
    offer->ClaimReward();  // a second press while the video shows
    EXPECT_EQ(ads->Waiting(), 1);
    // The two entries are the video closed early and the one now showing. Neither the claim
    // without a ready video nor the second press adds another.
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"FreeCoins", "FreeCoins"}));
    EXPECT_EQ(Coins(), 0);
    ads->Complete();
    ads->Complete();  // a later video
    // The total is 500 and not 1000, because the handler is used up by the first completion.
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(SavedCoins(), 500);
    EXPECT_TRUE(events->Has("tutorial_reward_claimed"));
    runner.RunSeconds(1.1);
    EXPECT_FALSE(t->RewardedPanel->ActiveSelf());
    EXPECT_TRUE(t->CompletePanel->ActiveSelf());
    // Claiming again after the payout must not earn a second reward, even when another video
    // completes.
    offer->ClaimReward();
    ads->Complete();
    EXPECT_EQ(Coins(), 500);
}

TEST_F(TornadoTutorialTest, LeavingTheSceneDropsAWaitingRewardHandler) {
    Build();
    t->RewardedPanel->SetActive(true);
    offer->ClaimReward();
    // Without this check the later expectation of zero would also pass if no handler had ever been
    // registered.
    ASSERT_EQ(ads->Waiting(), 1);
    // The offer sits under the tutorial root, so destroying the root takes it along. The handler
    // must go with it, since it would otherwise run for an object that no longer exists.
    Rz::Destroy(t->GetGameObject());
    runner.RunFrames(1);
    EXPECT_EQ(ads->Waiting(), 0);
    ads->Complete();
    EXPECT_EQ(Coins(), 0);
}

TEST_F(TornadoTutorialTest, DecliningShowsTheCompletionPanel) {
    Build();
    t->RewardedPanel->SetActive(true);
    // The handler is called directly, so the test need not wait for the button to appear.
    offer->NoThanksBtn();
    EXPECT_TRUE(events->Has("tutorial_reward_rejected"));
    EXPECT_FALSE(t->RewardedPanel->ActiveSelf());
    EXPECT_TRUE(t->CompletePanel->ActiveSelf());
    // Opened again, the offer shows its card and, a second later, its decline button.
    t->RewardedPanel->SetActive(true);
    EXPECT_TRUE(offer->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(offer->NoThanks->ActiveSelf());
    runner.RunSeconds(1.1);
    EXPECT_TRUE(offer->NoThanks->ActiveSelf());
    offer->NoThanksBtn();
    runner.RunSeconds(1.5);
    EXPECT_EQ(t->CompletedTxt->GetText(), "Congratulations! your tutorial is completed.");
    t->GoToGameplay();
    EXPECT_EQ(GameManager::Instance().CurrentGameMode, GameMode::RerizorRampage);
    EXPECT_EQ(GameManager::Instance().CurrentTutMode, TutorialModes::None);
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::MainMenu);
}

TEST_F(TornadoTutorialTest, ViewTriggerCompletesOneInstructionHoweverOftenItIsSeen) {
    Build();
    auto* view = Rz::GameObject::Create("Sign").AddComponent<OnViewTrigger>();
    // Visibility is reported by hand, as if the sign came into view three times. The index must
    // end at 1, not 3.
    view->OnBecameVisible();
    view->OnBecameVisible();
    view->OnBecameVisible();
    EXPECT_EQ(t->InstructionIndex, 1);
}

TEST_F(TornadoTutorialTest, CameraRayFiresTheTriggerItMeetsOnce) {
    // This test casts a real ray, so the physics module is added before the tutorial and the
    // colliders are created.
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    Build();
    Rz::GameObject& target = Dormant("RayTarget");
    // With radius 1 the sphere spans z 9 to 11, within the ray distance of 20. The other sphere
    // sits 10 units to the side and carries no trigger.
    target.GetTransform().SetPosition({0, 0, 10});
    target.AddComponent<Rz::SphereCollider>()->SetRadius(1);
    target.AddComponent<TutorialTrigger>()->OnTriggerEvent.AddListener(
        [this] { t->InstructionCompleted(); });
    target.SetActive(true);
    Rz::GameObject& miss = Dormant("Plain");
    miss.GetTransform().SetPosition({10, 0, 0});
    miss.AddComponent<Rz::SphereCollider>();
    miss.SetActive(true);
    auto* ray = Rz::GameObject::Create("Camera").AddComponent<CameraRayTut>();
    ray->raycastDistance = 20;
    // Several frames give the ray repeated chances to hit. One completion, with the target and the
    // ray component both switched off, shows that it stops after the first.
    runner.RunFrames(5);
    EXPECT_EQ(t->InstructionIndex, 1);
    EXPECT_FALSE(target.ActiveSelf());
    EXPECT_FALSE(ray->Enabled());
}

// These tests build their own small scenes and need none of the tornado tutorial's setup.
class SwitchTest : public RewardsFixture {};

TEST_F(SwitchTest, LoadTutorialSwitchesOnTheTutorialAskedFor) {
    struct Case {
        TutorialModes mode;
        bool car, tornado;
    };
    for (const Case& c : {Case{TutorialModes::CarTutorial, true, false},
                          Case{TutorialModes::RerizorTutorial, false, true},
                          Case{TutorialModes::None, false, false}}) {
        GameManager::Instance().CurrentTutMode = c.mode;
        Rz::GameObject& root = Dormant("Tutorial");
        auto* load = root.AddComponent<LoadTutorial>();
        load->CarMode = &Child("Car", root, false);
        // For None this object starts active, so finding it inactive afterwards proves that
        // LoadTutorial switches it off and does not merely leave it alone.
        load->RerizorMode = &Child("Rerizor", root, c.mode == TutorialModes::None);
        root.SetActive(true);
        runner.RunFrames(1);
        EXPECT_EQ(load->CarMode->ActiveSelf(), c.car);
        EXPECT_EQ(load->RerizorMode->ActiveSelf(), c.tornado);
        // Each case removes its objects and runs a frame, so the next one starts without them.
        Rz::Destroy(root);
        runner.RunFrames(1);
    }
}

TEST_F(SwitchTest, MenuOverlayStepsThroughItsButtonsAndEndsWithoutALevel) {
    Rz::GameObject& canvas = Rz::GameObject::Create("Menu");
    Rz::GameObject& panel = Child("Overlay", canvas, false);
    Rz::GameObject& root = Dormant("Overlay", &canvas);
    auto* overlay = root.AddComponent<GameTutorial>();
    overlay->TutorialPanel = &panel;
    overlay->InstructionDelay = 0.5f;
    overlay->TimeScale = 0.2f;
    std::vector<Rz::Button*> buttons;
    std::vector<Rz::GameObject*> targets;
    for (int i = 0; i < 2; ++i) {
        Rz::GameObject& instruction = Child("Step" + std::to_string(i), canvas);
        // The overlay is not handed the button itself, only the instruction that contains it. The
        // test keeps its own list so it can press them.
        buttons.push_back(Child("OK", instruction).AddComponent<Rz::Button>());
        targets.push_back(&Child("Control" + std::to_string(i), canvas));
        overlay->Instructions.push_back({0, &instruction, &targets.back()->GetTransform(), {}});
    }
    // This is called once the list is full and before the overlay is switched on.
    overlay->SpecifyIndex();
    bool done = false;
    overlay->OnTutorialComplete.AddListener([&] { done = true; });
    root.SetActive(true);
    runner.RunFrames(1);
    EXPECT_FALSE(panel.ActiveSelf());
    // The wait of 0.6 s just passes the instruction delay of 0.5 s, so the panel is hidden before
    // it and open after it.
    runner.RunSeconds(0.6);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.2f);
    // The highlighted control is moved under the panel while its step is showing, and pressing the
    // button must return it to its former parent.
    EXPECT_EQ(targets[0]->GetTransform().Parent(), &panel.GetTransform());
    EXPECT_TRUE(overlay->Instructions[0].Instruction->ActiveSelf());
    EXPECT_FALSE(overlay->Instructions[1].Instruction->ActiveSelf());
    buttons[0]->Press();
    EXPECT_EQ(targets[0]->GetTransform().Parent(), &canvas.GetTransform());
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 1.f);
    // Waiting again covers the delay before the second step, whose button ends the sequence.
    runner.RunSeconds(0.6);
    buttons[1]->Press();
    EXPECT_TRUE(done);
    EXPECT_TRUE(overlay->Finished());
    EXPECT_FALSE(panel.ActiveSelf());
    // The scene has no level controller, and finishing the overlay must not log anything about
    // one. The log is printed if this fails.
    EXPECT_FALSE(log.Contains("level controller")) << log.Dump();
}

}  // namespace
}  // namespace RewardsTest
