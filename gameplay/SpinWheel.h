#pragma once
// The daily prize wheel of the menu, its turning wheel and its two swipe inputs: one spin every 24
// hours (and one more for a rewarded video), started by a swipe, with a highlight that runs round
// the segments before the result is drawn, a claim dialog seven seconds later and the prize paid
// into the save record.
//
// The time of the last spin is kept under "LastSpinTime" in one culture-independent form
// (WallClock::Format, UTC); a stored text that does not read back counts as no spin at all. The
// drawn prize is kept with it under "LastSpinPrize" until it is paid, so a prize drawn just
// before the game is left is paid when the wheel next starts, and the claim pays it once.

#include <chrono>
#include <string>
#include <vector>

#include "gameplay/BlinkLights.h"
#include "gameplay/RewardedOffer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Text.h"

class SpinWheel;

// The turning wheel: full speed for a while, then slowing to a stop, after which the wheel
// panel turns it onto the drawn segment.
class SpinWheelController : public Rz::Behaviour {
    RZ_COMPONENT(SpinWheelController)
    float initialSpinSpeed = 500;  // degrees per second
    float spinDuration = 2;        // seconds at full speed
    float decelerationRate = 50;   // degrees per second per second
    bool isSpinning = false;
    float currentSpinTime = 0;
    float currentSpinSpeed = 0;
    bool spinDirectionUp = false;
    Rz::Ref<::SpinWheel> SpinManager;

    void Update() override;
    // Starts the wheel at full speed, turning positively when `isUp`.
    void SpinWheel(bool isUp);

    template <class V>
    void Fields(V& v) {
        v("initialSpinSpeed", initialSpinSpeed);
        v("spinDuration", spinDuration);
        v("decelerationRate", decelerationRate);
        v("SpinManager", SpinManager);
    }
};

// The two swipe inputs that spin the wheel: SwipeWheel, a drag across the wheel image (the turn
// follows the drag round the centre), and SwipeDetection, a vertical touch swipe anywhere.
class SwipeWheel : public Rz::Behaviour,
                   public Rz::IPointerDownHandler,
                   public Rz::IPointerUpHandler {
    RZ_COMPONENT(SwipeWheel)
    float spinSpeedMultiplier = 1;
    float decelerationRate = 0.95f;  // per frame
    float currentSpinSpeed = 0;
    Rz::Vec2 startTouchPosition{0}, endTouchPosition{0};
    bool isSpinning = false;
    Rz::Vec2 wheelCenter{0};
    Rz::Ref<SpinWheelController> spinWheelController;
    Rz::Ref<SpinWheel> WheelManager;

    void Start() override;
    void Update() override;
    void OnPointerDown(const Rz::PointerEvent& e) override;
    void OnPointerUp(const Rz::PointerEvent& e) override;
    // Puts the wheel image back upright and stops it.
    void ResetRotation();

    template <class V>
    void Fields(V& v) {
        v("spinSpeedMultiplier", spinSpeedMultiplier);
        v("decelerationRate", decelerationRate);
        v("spinWheelController", spinWheelController);
        v("WheelManager", WheelManager);
    }
};

class SwipeDetection : public Rz::Behaviour {
    RZ_COMPONENT(SwipeDetection)
    Rz::Vec2 startTouchPosition{0}, endTouchPosition{0};
    bool isSwiping = false;
    Rz::Ref<SpinWheelController> spinWheelController;
    Rz::Ref<SpinWheel> WheelManager;

    // A swipe must travel more than this many pixels up or down.
    static constexpr float kMinTravel = 100.f;

    void Update() override;
    // The end of a swipe from `start` to `end`.
    void Swiped(Rz::Vec2 start, Rz::Vec2 end);

    template <class V>
    void Fields(V& v) {
        v("spinWheelController", spinWheelController);
        v("WheelManager", WheelManager);
    }
};

// The coins of one wheel segment.
struct CashSlots {
    int Index = 0;
    int Cash = 0;

    template <class V>
    void Fields(V& v) {
        v("Index", Index);
        v("Cash", Cash);
    }
};

class SpinWheel : public Rz::Behaviour {
    RZ_COMPONENT(SpinWheel)
    Rz::Ref<Rz::GameObject> SpinPanel;
    float duration = 3;
    float elapsedTime = 1;
    int TotalSlots = 8;
    std::vector<::CashSlots> CashSlots;
    Rz::Ref<Rz::Transform> GreenHighlighter;
    Rz::Ref<Rz::CanvasGroup> rewardCanvasGroup;
    Rz::Ref<Rz::Button> FreeSpinButton;
    Rz::Ref<Rz::GameObject> SpinBackButton;
    Rz::Ref<Rz::Text> cooldownText, CashTxt, RewardedText;
    Rz::Ref<BlinkLights> lights;
    Rz::Ref<Rz::GameObject> SwipeImg;
    float MarkerTime = 0.5f;
    Rz::Ref<Rz::GameObject> ClaimPanel;
    Rz::ClipRef SpinWheelSound, CashSound, RewardSound;
    Rz::Ref<SpinWheelController> wheelController;
    Rz::Ref<SwipeWheel> swipeManager;
    Rz::Ref<Rz::GameObject> adnotavailable;
    int currentHighlightIndex = -1;
    int RewardAmount = 0;
    bool isSpinning = false, isRewardCollected = false;
    Rz::WallClock::TimePoint lastSpinTime{};
    std::string lastSpinTimeKey = "LastSpinTime";
    std::chrono::seconds cooldownPeriod = std::chrono::hours(24);
    float resetTimer = 0;
    int Cash[3] = {0, 3, 4};
    Rz::Ref<Rz::AudioSource> Wheelaudio;
    int SpinRewardSlot = 0;

    // The prize waiting to be paid, beside the spin time.
    static constexpr const char* kPrizeKey = "LastSpinPrize";
    // The claim delay after the result is drawn.
    static constexpr float kClaimDelay = 7.f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void StartSpin();
    void rewardSlot();
    void ClaimReward();
    void GetFreeSpinReward();
    void GetFreeSpin();
    bool CanSpin() const;
    void UpdateCooldownUI();
    void LoadLastSpinTime();
    void SaveLastSpinTime();
    void DetermineReward(int index);
    int GetRandomCashValue();
    // The name of wheel segment `index` ("150 Cash", "Car Unlock", ...).
    static std::string PrizeName(int index);
    // Whether a drawn prize waits for its claim.
    bool PrizeWaiting() const { return prizeWaiting_; }

    Rz::Routine Spin();
    Rz::Routine ClaimDelay();

    static void Methods(Rz::MethodTable<SpinWheel>& m) {
        m("StartSpin", &SpinWheel::StartSpin);
        m("ClaimReward", &SpinWheel::ClaimReward);
        m("GetFreeSpinReward", &SpinWheel::GetFreeSpinReward);
        m("UpdateCooldownUI", &SpinWheel::UpdateCooldownUI);
    }

    template <class V>
    void Fields(V& v) {
        v("SpinPanel", SpinPanel);
        v("duration", duration);
        v("elapsedTime", elapsedTime);
        v("TotalSlots", TotalSlots);
        v("CashSlots", CashSlots);
        v("GreenHighlighter", GreenHighlighter);
        v("rewardCanvasGroup", rewardCanvasGroup);
        v("FreeSpinButton", FreeSpinButton);
        v("SpinBackButton", SpinBackButton);
        v("cooldownText", cooldownText);
        v("CashTxt", CashTxt);
        v("RewardedText", RewardedText);
        v("lights", lights);
        v("SwipeImg", SwipeImg);
        v("MarkerTime", MarkerTime);
        v("ClaimPanel", ClaimPanel);
        v("SpinWheelSound", SpinWheelSound);
        v("CashSound", CashSound);
        v("RewardSound", RewardSound);
        v("wheelController", wheelController);
        v("swipeManager", swipeManager);
        v("adnotavailable", adnotavailable);
    }

  private:
    void PlayClip(const Rz::ClipRef& clip);
    void PayWaitingPrize();
    RewardedOffer freeSpinOffer_;
    bool prizeWaiting_ = false;
    bool shownAvailable_ = false;
};
