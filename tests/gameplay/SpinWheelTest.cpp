// The prize wheel, the free-coins button and the level coins, on a fresh save and data folder.

#include "gameplay/BlinkLights.h"
#include "gameplay/CoinReward.h"
#include "gameplay/FreeCoinsManager.h"
#include "gameplay/SpinWheel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/gameplay/RewardsTestSupport.h"

namespace RewardsTest {
namespace {

using namespace std::chrono_literals;

// Runs the prize wheel, the free-coins button and the coin spots from a press or touch through to
// the coin balance, in memory and in the save file. What must outlive a panel, the last spin time
// and a drawn but unpaid prize, sits in Rz::Prefs, so a test plays a restart by destroying one
// panel and building another. Spins and delays advance with the runner's frames, while the one-day
// cooldown follows Rz::WallClock, which tests move by hand. The ads object plays the video
// service: the test decides whether a video is ready and when it completes or closes.
class SpinWheelTest : public RewardsFixture {
  protected:
    // Non-owning pointers into one panel's object tree. They must not be used once the root is
    // destroyed, so each rebuilt panel comes with a new Panel.
    struct Panel {
        SpinWheel* wheel;
        Rz::Text* cooldown;
        Rz::Text* prize;
        Rz::GameObject* claim;
        Rz::GameObject* noVideo;
        Rz::GameObject* swipeHint;
        SpinWheelController* controller;
        SwipeWheel* swipe;
    };

    // The wheel panel as the menu authors it: eight segments, cash at 0, 3 and 4.
    Panel MakePanel() {
        Rz::GameObject& root = Dormant("SpinWheel");
        Panel p{};
        auto& wheelObj = Child("Wheel", root);
        p.controller = wheelObj.AddComponent<SpinWheelController>();
        p.swipe = wheelObj.AddComponent<SwipeWheel>();
        p.cooldown = Child("Cooldown", root).AddComponent<Rz::Text>();
        p.prize = Child("Prize", root).AddComponent<Rz::Text>();
        p.claim = &Child("ClaimPanel", root, false);
        p.noVideo = &Child("NoVideo", root, false);
        p.swipeHint = &Child("SwipeHint", root);
        auto& lights = *Child("Lights", root).AddComponent<BlinkLights>();
        lights.LightsObj = &Child("Bulbs", root);
        auto& marker = *Child("Marker", root).AddComponent<Rz::CanvasGroup>();
        Rz::GameObject& freeSpin = Child("FreeSpin", root, false);
        SpinWheel& w = *root.AddComponent<SpinWheel>();
        w.SpinPanel = &Child("Panel", root);  // the wheel's card; the component stays live
        w.TotalSlots = 8;
        // Pairs of segment index and cash amount. The other five of the eight segments hold no
        // cash, so landing on one has to lead to one of these three.
        w.CashSlots = {{0, 150}, {3, 200}, {4, 250}};
        w.GreenHighlighter = &Child("Highlighter", root).GetTransform();
        w.rewardCanvasGroup = &marker;
        w.FreeSpinButton = freeSpin.AddComponent<Rz::Button>();
        w.SpinBackButton = &Child("Back", root);
        w.cooldownText = p.cooldown;
        w.CashTxt = Child("Cash", root).AddComponent<Rz::Text>();
        w.RewardedText = p.prize;
        w.lights = &lights;
        w.SwipeImg = p.swipeHint;
        w.ClaimPanel = p.claim;
        w.wheelController = p.controller;
        w.swipeManager = p.swipe;
        w.adnotavailable = p.noVideo;
        p.controller->SpinManager = &w;
        p.swipe->spinWheelController = p.controller;
        p.swipe->WheelManager = &w;
        // Activation comes last so that the components wake with their references already set. The
        // frame after it gives them an update before a test reads the labels.
        root.SetActive(true);
        p.wheel = &w;
        runner.RunFrames(1);
        return p;
    }

    // Spins and waits through the highlight run and the claim delay.
    void SpinToClaim(Panel& p) {
        p.wheel->StartSpin();
        // The 30 is a limit, not a fixed wait: the run stops as soon as the claim panel shows. A
        // failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(runner.RunUntil([&] { return p.claim->ActiveSelf(); }, 30)) << log.Dump();
    }

    // Makes the last spin look as if it happened the given time ago. Tests call it before
    // MakePanel so that the new panel starts from the stored time.
    static void StoreLastSpin(std::chrono::seconds ago) {
        Rz::Prefs::SetString("LastSpinTime", Rz::WallClock::Format(Rz::WallClock::Now() - ago));
        Rz::Prefs::Save();
    }
};

TEST_F(SpinWheelTest, TimeTextRoundTripsAndRefusesAnyOtherForm) {
    const auto t = Rz::WallClock::Parse("2026-12-25T17:36:26Z");
    ASSERT_TRUE(t);
    EXPECT_EQ(Rz::WallClock::Format(*t), "2026-12-25T17:36:26Z");
    // The list covers a day that does not exist, hour 24, a blank in place of the T, a missing Z
    // and a letter in the year, besides other date styles.
    for (const char* bad : {"", "12/25/2026 5:36:26 PM", "25.12.2026 17:36:26",
                            "2026-02-30T10:00:00Z", "2026-12-25T24:00:00Z", "2026-12-25 17:36:26Z",
                            "2026-12-25T17:36:26", "x026-12-25T17:36:26Z"})
        EXPECT_FALSE(Rz::WallClock::Parse(bad)) << bad;
}

TEST_F(SpinWheelTest, CooldownLabelCountsDownToExactlyOneDayThenOffersASpin) {
    struct Case {
        std::chrono::seconds ago;
        const char* label;
        bool canSpin;
    };
    // A spin 24h - 30s ago leaves 30 seconds and one an hour ago leaves 23 hours. At exactly 24h
    // the label reads zero but the wheel is still closed; it opens only beyond that, here one
    // second later.
    for (const Case& c :
         {Case{24h - 30s, "Next spin in: 00:00:30", false},
          Case{1h, "Next spin in: 23:00:00", false}, Case{24h, "Next spin in: 00:00:00", false},
          Case{24h + 1s, "Spin available!", true}}) {
        StoreLastSpin(c.ago);
        Panel p = MakePanel();
        EXPECT_EQ(p.cooldown->GetText(), c.label);
        EXPECT_EQ(p.wheel->CanSpin(), c.canSpin);
        EXPECT_EQ(p.swipe->Enabled(), c.canSpin);
        EXPECT_EQ(p.swipeHint->ActiveSelf(), c.canSpin);
        // The old panel gets a frame to go away, so the next round's panel is built alone.
        Rz::Destroy(p.wheel->GetGameObject());
        runner.RunFrames(1);
    }
}

TEST_F(SpinWheelTest, UnreadableStoredTimeCountsAsNoSpinYet) {
    for (const char* stored : {"12/25/2026 5:36:26 PM", "garbage", ""}) {
        Rz::Prefs::SetString("LastSpinTime", stored);
        Panel p = MakePanel();
        // Text that cannot be read opens the wheel instead of locking it, so a damaged preference
        // cannot keep a player out.
        EXPECT_TRUE(p.wheel->CanSpin()) << stored;
        EXPECT_EQ(p.cooldown->GetText(), "Spin available!");
        EXPECT_TRUE(log.Contains("does not read as a time"));
        Rz::Destroy(p.wheel->GetGameObject());
        runner.RunFrames(1);
    }
}

TEST_F(SpinWheelTest, SpinStartsTheCooldownThatLastsAcrossARestart) {
    Panel p = MakePanel();
    ASSERT_TRUE(p.wheel->CanSpin());
    SpinToClaim(p);
    EXPECT_FALSE(p.wheel->CanSpin());
    // A new run: the preference file is read again by a new panel.
    Rz::Destroy(p.wheel->GetGameObject());
    runner.RunFrames(1);
    Rz::Prefs::Reload();
    // Twenty characters is the length of the full UTC form, as in 2026-12-25T17:36:26Z. Reading
    // after Reload shows that the time reached the file.
    EXPECT_EQ(Rz::Prefs::GetString("LastSpinTime").size(), 20u);
    Rz::WallClock::AdvanceForTests(10min);
    Panel again = MakePanel();
    EXPECT_FALSE(again.wheel->CanSpin());
    // 24h less the 10 minutes just added leaves 23:50:00.
    EXPECT_EQ(again.cooldown->GetText(), "Next spin in: 23:50:00");
    // The wheel itself refuses a start during the cooldown; it does not rely on the swipe input
    // being disabled.
    again.wheel->StartSpin();
    runner.RunFrames(5);
    EXPECT_FALSE(again.wheel->isSpinning);
    // Together with the earlier 10 minutes this makes 24h + 1s. The panel is not rebuilt, so its
    // label has to follow the clock while it is open.
    Rz::WallClock::AdvanceForTests(23h + 50min + 1s);
    runner.RunFrames(1);
    EXPECT_EQ(again.cooldown->GetText(), "Spin available!");
}

TEST_F(SpinWheelTest, ClaimPaysThePrizeOnceIntoTheSaveFile) {
    Panel p = MakePanel();
    SpinToClaim(p);
    const int prize = p.wheel->RewardAmount;
    EXPECT_TRUE(prize == 150 || prize == 200 || prize == 250) << prize;
    EXPECT_EQ(p.prize->GetText(), SpinWheel::PrizeName(p.wheel->SpinRewardSlot));
    p.wheel->ClaimReward();
    p.wheel->ClaimReward();
    EXPECT_EQ(Coins(), prize);
    EXPECT_EQ(SavedCoins(), prize);
    // The stored prize goes with the claim. Left behind, it would be paid again when the next
    // panel starts.
    EXPECT_FALSE(Rz::Prefs::HasKey(SpinWheel::kPrizeKey));
}

TEST_F(SpinWheelTest, PrizeDrawnBeforeLeavingIsPaidAtTheNextStartOnce) {
    Panel p = MakePanel();
    p.wheel->StartSpin();
    // Stops between the draw and the claim panel, when the prize is decided but not yet paid.
    ASSERT_TRUE(runner.RunUntil([&] { return p.wheel->PrizeWaiting(); }, 30));
    // Copied now because the panel is about to be destroyed.
    const int prize = p.wheel->RewardAmount;
    // Left during the claim delay: the panel goes with its scene, unpaid.
    Rz::Destroy(p.wheel->GetGameObject());
    runner.RunFrames(1);
    EXPECT_EQ(Coins(), 0);
    Rz::Prefs::Reload();
    Panel next = MakePanel();
    // Nobody calls ClaimReward here: the new panel pays the stored prize while starting.
    EXPECT_EQ(Coins(), prize);
    EXPECT_EQ(SavedCoins(), prize);
    Rz::Destroy(next.wheel->GetGameObject());
    runner.RunFrames(1);
    MakePanel();
    // A third panel finds nothing left to pay; a surviving key would have doubled the balance.
    EXPECT_EQ(Coins(), prize);
}

TEST_F(SpinWheelTest, SegmentWithoutCashPaysOneOfTheCashPrizes) {
    Panel p = MakePanel();
    // The replacement may differ from call to call, so one pass would prove little.
    for (int i = 0; i < 20; ++i) {
        p.wheel->DetermineReward(2);  // "Rerizor Unlock"
        const int slot = p.wheel->SpinRewardSlot;
        EXPECT_TRUE(slot == 0 || slot == 3 || slot == 4) << slot;
        EXPECT_EQ(p.prize->GetText(), SpinWheel::PrizeName(slot));
    }
    p.wheel->DetermineReward(3);
    EXPECT_EQ(p.wheel->SpinRewardSlot, 3);
    EXPECT_EQ(p.wheel->RewardAmount, 200);
}

TEST_F(SpinWheelTest, RewardedFreeSpinOpensTheWheelAgainOncePerVideo) {
    Panel p = MakePanel();
    SpinToClaim(p);
    p.wheel->ClaimReward();
    ASSERT_FALSE(p.wheel->CanSpin());

    ads->ready = false;
    p.wheel->GetFreeSpinReward();
    EXPECT_TRUE(p.noVideo->ActiveSelf());
    EXPECT_EQ(ads->Waiting(), 0);

    ads->ready = true;
    p.wheel->GetFreeSpinReward();
    p.wheel->GetFreeSpinReward();  // pressed again before the video ends
    // The second press must not add a second handler, or one video would be rewarded twice.
    EXPECT_EQ(ads->Waiting(), 1);
    ads->Complete();
    EXPECT_EQ(ads->Waiting(), 0);
    EXPECT_TRUE(p.wheel->CanSpin());
    // The reward opens the wheel by deleting the stored time, which leaves it as if no spin had
    // been made.
    EXPECT_FALSE(Rz::Prefs::HasKey("LastSpinTime"));
    EXPECT_EQ(p.cooldown->GetText(), "Spin available!");
    EXPECT_TRUE(p.swipeHint->ActiveSelf());

    // The second spin of this panel skips the highlight run.
    p.claim->SetActive(false);
    p.wheel->StartSpin();
    runner.RunFrames(1);
    EXPECT_FALSE(p.wheel->isSpinning);
    EXPECT_TRUE(p.wheel->PrizeWaiting());
}

TEST_F(SpinWheelTest, VerticalSwipeOfAHundredPixelsOrLessStartsNothing) {
    Panel p = MakePanel();
    Rz::GameObject& input = Dormant("Swipe");
    auto& swipe = *input.AddComponent<SwipeDetection>();
    swipe.spinWheelController = p.controller;
    swipe.WheelManager = p.wheel;
    input.SetActive(true);
    // Only the vertical part counts and it must exceed 100. Here it is exactly 100 up, with 300
    // sideways ignored, and next exactly 100 down. The last swipe, from 200 to 99, falls by 101
    // and starts both the controller and the wheel.
    swipe.Swiped({0, 0}, {300, 100});
    swipe.Swiped({0, 0}, {0, -100});
    EXPECT_FALSE(p.controller->isSpinning);
    EXPECT_FALSE(p.wheel->isSpinning);
    swipe.Swiped({0, 200}, {0, 99});
    EXPECT_TRUE(p.controller->isSpinning);
    EXPECT_FALSE(p.controller->spinDirectionUp);
    EXPECT_TRUE(p.wheel->isSpinning);
}

TEST_F(SpinWheelTest, TurningWheelRunsTwoSecondsThenSlowsForTenAndTurnsOntoThePrize) {
    Panel p = MakePanel();
    p.controller->SpinWheel(true);
    // Two seconds of turning and ten of slowing make twelve, and the checks at 11.5 and 12.5
    // seconds lie on either side.
    runner.RunSeconds(11.5);
    EXPECT_TRUE(p.controller->isSpinning);
    runner.RunSeconds(1.0);
    EXPECT_FALSE(p.controller->isSpinning);
}

class FreeCoinsTest : public RewardsFixture {
  protected:
    // Wires the offer on an inactive root, then activates it and runs a frame, so the first amount
    // is already drawn and shown on return. The component belongs to its scene object.
    FreeCoinsManager& Make() {
        Rz::GameObject& go = Dormant("FreeCoins");
        auto& m = *go.AddComponent<FreeCoinsManager>();
        m.FreeCoinsButton = Child("Button", go).AddComponent<Rz::Button>();
        m.rewardedUITxt = Child("Label", go).AddComponent<Rz::Text>();
        m.coinsText = Child("Balance", go).AddComponent<Rz::Text>();
        m.DialogueObject = &Child("Dialog", go);
        m.DialogueCoins = Child("DialogCoins", go).AddComponent<Rz::Text>();
        m.ADNotAvailablePopup = &Child("NoVideo", go, false);
        go.SetActive(true);
        runner.RunFrames(1);
        return m;
    }
};

TEST_F(FreeCoinsTest, EachCompletedVideoPaysItsDrawnAmountOnceAndDrawsANewOne) {
    FreeCoinsManager& m = Make();
    int paid = 0;
    for (int round = 0; round < 5; ++round) {
        // Read before the video, because completing it draws the next amount.
        const int amount = m.rewardedCoins;
        EXPECT_GE(amount, 100);
        EXPECT_LE(amount, 199);
        EXPECT_NE(m.rewardedUITxt->GetText().find("<color=#FF0000>" + std::to_string(amount)),
                  std::string::npos);
        m.FreeCoinButtonPress();
        m.FreeCoinButtonPress();
        EXPECT_EQ(ads->Waiting(), 1);
        ads->Complete();
        // The total grows by one amount a round, so a handler surviving the first completion would
        // show up as a double payment.
        ads->Complete();  // a later, unrelated video
        paid += amount;
        EXPECT_EQ(Coins(), paid);
        EXPECT_EQ(m.coinsText->GetText(), std::to_string(paid));
        EXPECT_TRUE(m.FreeCoinsButton->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(SavedCoins(), paid);
}

TEST_F(FreeCoinsTest, VideoClosedEarlyPaysNothingAndLeavesNoHandlerForTheNextOffer) {
    FreeCoinsManager& m = Make();
    ads->ready = false;
    m.FreeCoinButtonPress();
    EXPECT_TRUE(m.ADNotAvailablePopup->ActiveSelf());
    m.ADNotAvailablePopup->SetActive(false);
    ads->ready = true;
    Rz::GameObject& other = Dormant("Wheel");
    // This wheel needs only its popup wired, as it is here to compete for the same video service.
    auto& wheel = *other.AddComponent<SpinWheel>();
    wheel.adnotavailable = &Child("NoVideo", other, false);
    other.SetActive(true);

    m.FreeCoinButtonPress();
    EXPECT_FALSE(m.FreeCoinsButton->GetGameObject().ActiveSelf());
    // While its video shows, another offer of the screen is refused.
    wheel.GetFreeSpinReward();
    EXPECT_TRUE(wheel.adnotavailable->ActiveSelf());
    // Still one show: the wheel was refused before a second video was started.
    EXPECT_EQ(ads->shown.size(), 1u);
    // Closed before its end: no coins, no handler left, the button back.
    ads->Close();
    EXPECT_EQ(ads->Waiting(), 0);
    // Handlers wait both for completion and for closing, and either ending has to clear both
    // kinds.
    EXPECT_EQ(ads->WaitingForClose(), 0);
    EXPECT_TRUE(m.FreeCoinsButton->GetGameObject().ActiveSelf());
    // Closing early is the player's choice, so it is not reported as a missing video.
    EXPECT_FALSE(m.ADNotAvailablePopup->ActiveSelf());
    // A show the service refuses at once is a "no video" for the player.
    ads->failAtShow = true;
    m.FreeCoinButtonPress();
    EXPECT_TRUE(m.ADNotAvailablePopup->ActiveSelf());
    EXPECT_TRUE(m.FreeCoinsButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(ads->Waiting(), 0);
    ads->failAtShow = false;
    // The next video is the wheel's; only its own handler may pay.
    wheel.GetFreeSpinReward();
    EXPECT_EQ(ads->Waiting(), 1);
    ads->Complete();
    // A free-coins handler left over from the closed or refused video would have paid at least 100
    // here.
    EXPECT_EQ(Coins(), 0);
    // Leaving the scene drops a waiting handler too.
    m.FreeCoinButtonPress();
    Rz::Destroy(m.GetGameObject());
    runner.RunFrames(1);
    // A handler that stayed would later call into a destroyed component.
    EXPECT_EQ(ads->Waiting(), 0);
}

class CoinPickupTest : public RewardsFixture {
  protected:
    // Trigger contacts come from the physics world, so it joins the engine before a test creates
    // its colliders.
    CoinPickupTest() { engine.AddModule(std::make_unique<Rz::PhysicsWorld>()); }
};

TEST_F(CoinPickupTest, TouchingASpotPaysOneCoinOnceIntoTheSaveFile) {
    Rz::GameObject& coin = Dormant("Coin");
    coin.AddComponent<RotateCoin>();
    Rz::GameObject& spot = Dormant("CoinSpot");
    spot.GetTransform().SetPosition({0, 0, 0});
    auto& trigger = *spot.AddComponent<Rz::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetRadius(2);
    spot.AddComponent<CoinReward>()->coinPrefab = &coin;
    spot.SetActive(true);
    CoinReward* reward = spot.GetComponent<CoinReward>();
    ASSERT_TRUE(reward->_temp);
    // The coin copy exists as soon as the spot is active, without a frame, and hangs 10 above it.
    EXPECT_FLOAT_EQ(reward->_temp->GetTransform().Position().y, 10.f);

    Rz::GameObject& car = Dormant("Car");
    car.SetTag("Player");
    car.GetTransform().SetPosition({0, 0.5f, 0});
    car.AddComponent<Rz::BoxCollider>();
    // Kinematic, so neither gravity nor a push moves the car from where the test puts it, while it
    // still has a body for trigger contacts.
    car.AddComponent<Rz::Rigidbody>()->SetIsKinematic(true);
    car.SetActive(true);
    runner.RunFrames(3);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(SavedCoins(), 1);
    // The car leaves and comes back within the two seconds the spot lives on.
    reward->Collect(car);
    // Twenty units is well outside the trigger's radius of 2, so coming back counts as a new
    // entry, and that must not pay again.
    car.GetTransform().SetPosition({20, 0.5f, 0});
    runner.RunFrames(10);
    car.GetTransform().SetPosition({0, 0.5f, 0});
    runner.RunSeconds(3);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(spot.GetComponent<CoinReward>(), nullptr);
}

TEST_F(CoinPickupTest, OnlyThePlayerCollects) {
    Rz::GameObject& spot = Dormant("CoinSpot");
    auto& reward = *spot.AddComponent<CoinReward>();
    spot.SetActive(true);
    Rz::GameObject& other = Rz::GameObject::Create("AiCar");
    // The tag contains Player without being equal to it, which is not enough to collect.
    other.SetTag("AI_Player");
    reward.Collect(other);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(reward.Collected());
}

}  // namespace
}  // namespace RewardsTest
