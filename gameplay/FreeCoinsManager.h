/*
 * Declares the component that ties the button, its texts and its dialogues to one rewarded offer.
 * The amount in `rewardedCoins` links the steps: it is drawn, shown on the button and later paid.
 */
#pragma once
// The free-coins button of the menus: a random 100 to 199 coins for a rewarded video.

#include <string>

#include "gameplay/RewardedOffer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class FreeCoinsManager : public Rz::Behaviour {
    RZ_COMPONENT(FreeCoinsManager)
    Rz::Ref<Rz::Button> FreeCoinsButton;
    Rz::Ref<Rz::Text> coinsText;
    Rz::Ref<Rz::GameObject> DialogueObject;
    Rz::Ref<Rz::Text> DialogueCoins;
    Rz::Ref<Rz::Text> rewardedUITxt;
    // Shown when a press could not start an offer.
    Rz::Ref<Rz::GameObject> ADNotAvailablePopup;
    // The amount promised on the button; it must stay unchanged until the video has paid it.
    int rewardedCoins = 0;

    void Start() override;
    void OnDestroy() override;
    void FreeCoinButtonPress();
    // Pays the promised amount, refreshes the balance, opens the dialogue and draws the next
    // offer.
    void OnCompleteRewardVideo();
    // A new amount, shown on the button, and the button again.
    void checkButton();
    void UpdateCoins();
    void ShowDialogue(const std::string& coins);

    // Makes these two methods reachable by name.
    static void Methods(Rz::MethodTable<FreeCoinsManager>& m) {
        m("FreeCoinButtonPress", &FreeCoinsManager::FreeCoinButtonPress);
        m("UpdateCoins", &FreeCoinsManager::UpdateCoins);
    }
    template <class V>
    void Fields(V& v) {
        v("FreeCoinsButton", FreeCoinsButton);
        v("coinsText", coinsText);
        v("DialogueObject", DialogueObject);
        v("DialogueCoins", DialogueCoins);
        v("rewardedUITxt", rewardedUITxt);
        v("ADNotAvailablePopup", ADNotAvailablePopup);
    }

  private:
    RewardedOffer offer_;
};
