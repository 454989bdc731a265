#include "gameplay/RewardedOffer.h"

#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"

bool RewardedOffer::IsAvailable() {
    auto* ads = Game::FindService<Game::IAdsService>();
    return ads && ads->IsRewardVideoAvailable();
}

bool RewardedOffer::Show(const std::string& placement, std::function<void()> onEarned) {
    auto* ads = Game::FindService<Game::IAdsService>();
    if (!ads || !ads->IsRewardVideoAvailable()) return false;
    if (waiting_) waiting_->Cancel();
    onEarned_ = std::move(onEarned);
    token_ = ads->SubscribeRewardedVideoComplete([this] { Earned(); });
    waiting_ = this;
    ads->ShowRewardedVideo(placement);
    return true;
}

void RewardedOffer::Cancel() {
    if (waiting_ == this) waiting_ = nullptr;
    if (token_ == 0) return;
    if (auto* holder = Game::GameServices::Current())
        if (holder->Has<Game::IAdsService>())
            holder->Find<Game::IAdsService>()->UnsubscribeRewardedVideoComplete(token_);
    token_ = 0;
    onEarned_ = nullptr;
}

void RewardedOffer::Earned() {
    auto pay = std::move(onEarned_);
    Cancel();
    if (pay) pay();
}
