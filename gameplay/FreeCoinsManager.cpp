/*
 * Runs a cycle of offer, video and payment. checkButton draws an amount and shows the button, a
 * press hands two callbacks to the offer, and a completed video pays that amount and draws the
 * next one.
 */
#include "gameplay/FreeCoinsManager.h"

#include <cstdio>

#include "core/GameEnums.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/ISoundService.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void FreeCoinsManager::Start() {
    checkButton();
    if (auto* d = DialogueObject.Get()) d->SetActive(false);
}

void FreeCoinsManager::OnDestroy() {
    // The offer's callbacks hold `this`, so they are cancelled before the object goes away.
    offer_.Cancel();
}

void FreeCoinsManager::checkButton() {
    rewardedCoins = Rz::Random::Range(100, 200);
    char out[80];
    std::snprintf(out, sizeof out, "get <color=#FF0000>%d</color> free coins", rewardedCoins);
    if (auto* t = rewardedUITxt.Get()) t->SetText(out);
    if (auto* b = FreeCoinsButton.Get()) b->GetGameObject().SetActive(true);
}

void FreeCoinsManager::FreeCoinButtonPress() {
    // A video closed before its end pays nothing and brings the button back.
    auto showButton = [this] {
        if (auto* b = FreeCoinsButton.Get()) b->GetGameObject().SetActive(true);
    };
    // A false result means that no offer was started: the popup is shown and the button stays
    // visible for another try.
    if (!offer_.Show(
            "FreeCoins", [this] { OnCompleteRewardVideo(); }, showButton)) {
        if (auto* p = ADNotAvailablePopup.Get()) p->SetActive(true);
        return;
    }
    if (auto* b = FreeCoinsButton.Get()) b->GetGameObject().SetActive(false);
}

void FreeCoinsManager::OnCompleteRewardVideo() {
    // Paid before UpdateCoins, so that the label reads the new balance.
    SaveData::AddCoins(rewardedCoins);
    UpdateCoins();
    if (auto* sound = Game::FindService<Game::ISoundService>(); sound && sound->IsAvailable())
        sound->PlaySingleSFX(VornikInteractive::Lumo::Generic::SoundType::VirtualItemPurchased);
    // The dialogue has to take the amount before checkButton replaces `rewardedCoins` with a new
    // draw.
    ShowDialogue(std::to_string(rewardedCoins));
    checkButton();
}

void FreeCoinsManager::UpdateCoins() {
    if (auto* t = coinsText.Get(); t && SaveData::Instance)
        t->SetText(std::to_string(SaveData::Instance->Coins));
}

void FreeCoinsManager::ShowDialogue(const std::string& coins) {
    if (auto* t = DialogueCoins.Get()) t->SetText(coins);
    if (auto* d = DialogueObject.Get()) d->SetActive(true);
}
