/*
 * Runs a prize wheel that is limited by a cool-down kept in the preferences. StartSpin launches
 * Spin, which steps the highlight round, draws a segment, lets DetermineReward settle the prize
 * and then saves the time and prize together. ClaimDelay opens the claim panel and ClaimReward
 * pays. A prize that was saved but not claimed is paid by PayWaitingPrize at the next Awake. A
 * rewarded video can clear the cool-down through GetFreeSpin.
 */
#include "gameplay/SpinWheel.h"

#include <array>
#include <cstdio>

#include "core/SaveData.h"
#include "gameplay/BlinkLights.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/Prefs.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {
void Show(const Rz::Ref<Rz::GameObject>& go, bool on) {
    if (auto* o = go.Get()) o->SetActive(on);
}
void Show(const Rz::Ref<Rz::Button>& b, bool on) {
    if (auto* o = b.Get()) o->GetGameObject().SetActive(on);
}
void SetText(const Rz::Ref<Rz::Text>& label, std::string value) {
    if (auto* t = label.Get()) t->SetText(std::move(value));
}
}  // namespace

std::string SpinWheel::PrizeName(int index) {
    static const std::array<const char*, 8> names = {
        "150 Cash", "Car Unlock", "Rerizor Unlock", "200 Cash",
        "250 Cash", "Car Unlock", "Rerizor Unlock", "Free Spin"};
    // Eight names for eight segments of 45 degrees; an index outside 0 to 7 gives an empty text.
    return index >= 0 && index < 8 ? names[index] : "";
}

void SpinWheel::Awake() {
    // Has to come before the cool-down display and CanSpin, which both compare against the loaded
    // time.
    LoadLastSpinTime();
    PayWaitingPrize();
    UpdateCooldownUI();
    // Keeps the configured length, because Update counts MarkerTime itself down.
    resetTimer = MarkerTime;
    Wheelaudio = GetComponent<Rz::AudioSource>();
    const bool available = CanSpin();
    Show(SpinPanel, available);
    Show(SwipeImg, available);
}

void SpinWheel::OnDestroy() {
    // The offer's callback holds this object's pointer, so it must not outlive it.
    freeSpinOffer_.Cancel();
}

void SpinWheel::OnApplicationPause(bool paused) {
    if (!paused) UpdateCooldownUI();
}

void SpinWheel::LoadLastSpinTime() {
    // The default time stands for no spin yet and remains when the key is missing or cannot be
    // read.
    lastSpinTime = Rz::WallClock::TimePoint{};
    if (!Rz::Prefs::HasKey(lastSpinTimeKey)) return;
    const std::string stored = Rz::Prefs::GetString(lastSpinTimeKey);
    if (auto t = Rz::WallClock::Parse(stored))
        lastSpinTime = *t;
    else
        Rz::Log::Warning("LastSpinTime \"" + stored + "\" does not read as a time; a spin is free");
}

// Call only after DetermineReward, since it stores the RewardAmount set there.
void SpinWheel::SaveLastSpinTime() {
    lastSpinTime = Rz::WallClock::Now();
    Rz::Prefs::SetString(lastSpinTimeKey, Rz::WallClock::Format(lastSpinTime));
    // The prize is kept with the spin until it is paid.
    Rz::Prefs::SetInt(kPrizeKey, RewardAmount);
    // Arms ClaimReward for exactly one payment.
    prizeWaiting_ = true;
    Rz::Prefs::Save();
}

void SpinWheel::PayWaitingPrize() {
    if (!Rz::Prefs::HasKey(kPrizeKey)) return;
    const int prize = Rz::Prefs::GetInt(kPrizeKey);
    Rz::Log::Info("Paying the prize of the last spin: " + std::to_string(prize));
    // A prize of 0 pays nothing, but its key is still removed below so it is not looked at again.
    if (prize > 0) SaveData::AddCoins(prize);
    Rz::Prefs::DeleteKey(kPrizeKey);
    Rz::Prefs::Save();
}

bool SpinWheel::CanSpin() const {
    return Rz::WallClock::Now() - lastSpinTime > cooldownPeriod;
}

void SpinWheel::UpdateCooldownUI() {
    auto* swipe = swipeManager.Get();
    // Remembers what the display shows, so Update can tell when it has to change from waiting to
    // available.
    shownAvailable_ = CanSpin();
    if (shownAvailable_) {
        SetText(cooldownText, "Spin available!");
        Show(SpinPanel, true);
        if (swipe) swipe->SetEnabled(true);
        return;
    }
    if (swipe) swipe->SetEnabled(false);
    const auto left = cooldownPeriod - (Rz::WallClock::Now() - lastSpinTime);
    const long total = static_cast<long>(left.count());
    char out[64];
    // 3725 seconds left give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    std::snprintf(out, sizeof out, "Next spin in: %02ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                  total % 60);
    SetText(cooldownText, out);
}

void SpinWheel::Update() {
    // After a spin the marker fades by the frame time until MarkerTime runs out, then jumps back
    // to full alpha and starts over.
    if (isRewardCollected && !isSpinning) {
        if (auto* marker = rewardCanvasGroup.Get()) {
            const float dt = Rz::Time::DeltaTime();
            if (MarkerTime > 0) {
                MarkerTime -= dt;
                marker->SetAlpha(marker->Alpha() - dt);
            }
            if (MarkerTime <= 0) {
                marker->SetAlpha(1);
                MarkerTime = resetTimer;
            }
        }
    }
    // Also once more when the cool-down has just run out.
    if (!CanSpin() || !shownAvailable_) UpdateCooldownUI();
}

void SpinWheel::StartSpin() {
    // Stops a second coroutine from running beside the first and enforces the cool-down, whatever
    // called this.
    if (isSpinning || !CanSpin()) return;
    StartCoroutine(Spin());
}

Rz::Routine SpinWheel::Spin() {
    Show(SwipeImg, false);
    Show(FreeSpinButton, false);
    Show(SpinBackButton, false);
    PlayClip(SpinWheelSound);
    if (auto* l = lights.Get()) l->StartBlink();
    isSpinning = true;
    // At least 1, because the count is used as a divisor in the modulo and as the bound of the
    // draw.
    const int slots = TotalSlots > 0 ? TotalSlots : 1;
    while (elapsedTime < duration) {
        // Wraps round: with 8 slots, 7 is followed by 0.
        currentHighlightIndex = (currentHighlightIndex + 1) % slots;
        if (auto* h = GreenHighlighter.Get())
            h->SetLocalEulerAngles({0, 0, -45.f * currentHighlightIndex});
        elapsedTime += Rz::Time::DeltaTime();
        co_await Rz::Wait::Seconds(0.1f);
    }
    // The draw is independent of where the highlight stopped, and each slot from 0 to slots - 1 is
    // equally likely.
    const int result = Rz::Random::Range(0, slots);
    currentHighlightIndex = result;
    if (auto* h = GreenHighlighter.Get()) h->SetLocalEulerAngles({0, 0, -45.f * result});
    // The order matters: this sets the prize, the next call stores it with the time, and the
    // display then reads that new time.
    DetermineReward(result);
    SaveLastSpinTime();
    UpdateCooldownUI();
    isSpinning = false;
    isRewardCollected = true;
    if (auto* l = lights.Get()) l->StopBlink();
}

int SpinWheel::GetRandomCashValue() {
    // Picks among the first three entries, so Cash needs at least three. The values are compared
    // with slot indexes, not paid as amounts.
    return Cash[Rz::Random::Range(0, 3)];
}

void SpinWheel::DetermineReward(int index) {
    Rz::Log::Info("Reward first: " + PrizeName(index) + " index " + std::to_string(index));
    bool cash = false;
    // The smaller of the two counts, so the loop cannot read past the end of CashSlots.
    const int n = std::min<int>(TotalSlots, static_cast<int>(CashSlots.size()));
    for (int i = 0; i < n; ++i)
        if (CashSlots[i].Index == index) cash = true;
    if (!cash && !CashSlots.empty()) {
        // A segment without coins pays one of the cash segments instead.
        const int pick = GetRandomCashValue();
        // The first cash segment is the fallback when the pick matches none. If segment 1 is drawn
        // without coins and the pick is 3, the result is 3 if CashSlots has that index, otherwise
        // the first entry's index.
        index = CashSlots[0].Index;
        for (const auto& slot : CashSlots)
            if (slot.Index == pick) index = pick;
    }
    SpinRewardSlot = index;
    Rz::Log::Info("Reward second: " + std::to_string(index));
    // Moves the highlight to the segment that is actually paid, which may differ from the one
    // drawn.
    if (auto* h = GreenHighlighter.Get()) h->SetLocalEulerAngles({0, 0, -45.f * index});
    SetText(RewardedText, PrizeName(index));
    // Cleared so that no amount is left from an earlier spin; with no matching cash segment it
    // stays 0.
    RewardAmount = 0;
    for (const auto& slot : CashSlots)
        if (slot.Index == index) RewardAmount = slot.Cash;
    StartCoroutine(ClaimDelay());
}

Rz::Routine SpinWheel::ClaimDelay() {
    if (auto* audio = Wheelaudio.Get()) audio->Stop();
    // During this wait Spin goes on to save the prize, so it is already stored when the panel
    // opens.
    co_await Rz::Wait::Seconds(kClaimDelay);
    PlayClip(RewardSound);
    Show(ClaimPanel, true);
}

void SpinWheel::rewardSlot() {
    if (auto* wheel = wheelController.Get())
        Rz::Tw::DOLocalRotate(wheel->GetTransform(), {0, 0, SpinRewardSlot * 45.f}, 5.f);
}

void SpinWheel::ClaimReward() {
    // The buttons come back before the payment check, so they appear even when there is nothing
    // left to pay.
    Show(FreeSpinButton, true);
    Show(SpinBackButton, true);
    // The claim pays the prize of this spin once, however often it is pressed.
    if (!prizeWaiting_) return;
    prizeWaiting_ = false;
    PlayClip(CashSound);
    SetText(CashTxt, std::to_string(RewardAmount));
    SaveData::AddCoins(RewardAmount);
    // Without this the next Awake would find the key and pay the same prize again.
    Rz::Prefs::DeleteKey(kPrizeKey);
    Rz::Prefs::Save();
}

void SpinWheel::GetFreeSpinReward() {
    // A false result means no video is running, so the notice is shown instead.
    if (!freeSpinOffer_.Show("FreeCoins", [this] { GetFreeSpin(); })) Show(adnotavailable, true);
}

void SpinWheel::GetFreeSpin() {
    if (Rz::Prefs::HasKey(lastSpinTimeKey)) {
        Rz::Prefs::DeleteKey(lastSpinTimeKey);
        Rz::Prefs::Save();
        // The time in memory is reset along with the stored one, because CanSpin reads only the
        // member.
        lastSpinTime = Rz::WallClock::TimePoint{};
    }
    if (auto* swipe = swipeManager.Get()) swipe->ResetRotation();
    Show(FreeSpinButton, false);
    isSpinning = false;
    // Comes after the reset, so it shows the wheel as available and enables swiping again.
    UpdateCooldownUI();
    Show(SwipeImg, true);
}

void SpinWheel::PlayClip(const Rz::ClipRef& clip) {
    auto* audio = Wheelaudio.Get();
    if (!audio || clip.Empty()) return;
    if (auto c = clip.Get()) audio->PlayOneShot(c);
}
