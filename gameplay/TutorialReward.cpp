/*
 * Offers coins for a rewarded video and passes the outcome to the manager of the current tutorial.
 * ClaimReward asks for the video, and its success callback pays the coins and starts the
 * completion; NoThanksBtn takes the unpaid way. Separately, LoadTutorial switches on the object
 * that belongs to the current tutorial mode.
 */
#include "gameplay/TutorialReward.h"

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/TutorialSteps.h"

using namespace TutorialSteps;

namespace {
// Chooses the manager for the calls below: any mode but RerizorTutorial, None included, goes to
// the car tutorial, if there is one.
bool TornadoTutorial() {
    return GameManager::Instance().CurrentTutMode == TutorialModes::RerizorTutorial;
}
void PlayButtonSound() {
    if (TornadoTutorial()) {
        if (auto* t = TutorialManager::Instance()) t->PlayButtonSound();
    } else if (auto* c = CarTutorialManager::Instance()) {
        c->PlayButtonSound();
    }
}
}  // namespace

void TutorialReward::OnEnable() {
    Show(NoThanks, false);
    Show(AdNotAvailable, false);
    SetText(CashTxt, "$" + std::to_string(CashReward));
    // The decline button shows up a second after the offer opens, each time it opens.
    StartCoroutine(ShowNoThanks());
}

void TutorialReward::Start() {
    _audiosource = GetComponent<Rz::AudioSource>();
}

void TutorialReward::OnDisable() {
    // The success callback holds a bare pointer to this object, so a pending offer is cancelled on
    // disabling as well as on destruction.
    offer_.Cancel();
}
void TutorialReward::OnDestroy() {
    offer_.Cancel();
}

Rz::Routine TutorialReward::ShowNoThanks() {
    co_await Rz::Wait::Seconds(1.f);
    Show(NoThanks, true);
}

void TutorialReward::ClaimReward() {
    DesignEvent("tutorial_reward_claimed");
    PlayButtonSound();
    // After payment a press is still logged and heard, but asks for no further video.
    if (paid_) return;
    if (!offer_.Show("FreeCoins", [this] { ClaimRewardedSuccess(); })) Show(AdNotAvailable, true);
}

void TutorialReward::ClaimRewardedSuccess() {
    // Payment comes later than the press, so the flag is tested again here and set before the
    // coins are added; a repeated callback then pays nothing.
    if (paid_) return;
    paid_ = true;
    SaveData::AddCoins(CashReward);
    if (TornadoTutorial()) {
        if (auto* t = TutorialManager::Instance()) t->StartTutorialComplete();
    } else if (auto* c = CarTutorialManager::Instance()) {
        c->StartTutorialComplete();
    }
}

void TutorialReward::NoThanksBtn() {
    DesignEvent("tutorial_reward_rejected");
    // GetChild(0) needs a child to exist, hence the count first; this object itself is not
    // deactivated here.
    if (GetTransform().ChildCount() > 0)
        GetTransform().GetChild(0)->GetGameObject().SetActive(false);
    if (TornadoTutorial()) {
        if (auto* t = TutorialManager::Instance()) t->RewardNotClaimed();
    } else if (auto* c = CarTutorialManager::Instance()) {
        c->RewardNotClaimed();
    }
    PlayButtonSound();
}

// A tutorial mode only switches its own object on and leaves the other as it was; None hides both.
void LoadTutorial::Start() {
    switch (GameManager::Instance().CurrentTutMode) {
        case TutorialModes::CarTutorial:
            Show(CarMode, true);
            break;
        case TutorialModes::RerizorTutorial:
            Show(RerizorMode, true);
            break;
        case TutorialModes::None:
            TurnOffModes();
            break;
    }
}

void LoadTutorial::TurnOffModes() {
    Show(CarMode, false);
    Show(RerizorMode, false);
}
