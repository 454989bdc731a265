#pragma once
// The tutorials' reward offer: coins for a rewarded video, or "no thanks" (shown after a
// second). The coins are paid once, only when the video is watched to the end; a video closed
// early pays nothing and leaves no handler behind (RewardedOffer).

#include "gameplay/RewardedOffer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

class TutorialReward : public Rz::Behaviour {
    RZ_COMPONENT(TutorialReward)
    Rz::Ref<Rz::Text> CashTxt;
    int CashReward = 500;
    Rz::Ref<Rz::GameObject> AdNotAvailable, NoThanks;
    Rz::Ref<Rz::AudioSource> _audiosource;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void ClaimReward();
    void NoThanksBtn();
    void ClaimRewardedSuccess();
    bool Paid() const { return paid_; }

    Rz::Routine ShowNoThanks();

    static void Methods(Rz::MethodTable<TutorialReward>& m) {
        m("ClaimReward", &TutorialReward::ClaimReward);
        m("NoThanksBtn", &TutorialReward::NoThanksBtn);
    }
    template <class V>
    void Fields(V& v) {
        v("CashTxt", CashTxt);
        v("CashReward", CashReward);
        v("AdNotAvailable", AdNotAvailable);
        v("NoThanks", NoThanks);
    }

  private:
    RewardedOffer offer_;
    bool paid_ = false;
};

// Switches on the tutorial the game manager asks for.
class LoadTutorial : public Rz::Behaviour {
    RZ_COMPONENT(LoadTutorial)
    Rz::Ref<Rz::GameObject> CarMode, RerizorMode;

    void Start() override;
    void TurnOffModes();

    static void Methods(Rz::MethodTable<LoadTutorial>& m) {
        m("TurnOffModes", &LoadTutorial::TurnOffModes);
    }
    template <class V>
    void Fields(V& v) {
        v("CarMode", CarMode);
        v("RerizorMode", RerizorMode);
    }
};
