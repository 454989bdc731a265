#include "gameplay/RewardedOffer.h"

#include <memory>
#include <utility>

#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"

namespace {

// The offer of an engine whose video is on screen, if any.
struct WaitingOffer final : Rz::EngineModule {
    const RewardedOffer* offer = nullptr;
};

WaitingOffer* Slot(bool make) {
    Rz::Engine* engine = Rz::Engine::TryCurrent();
    if (!engine) return nullptr;
    if (auto* slot = engine->FindModule<WaitingOffer>()) return slot;
    return make ? &engine->AddModule(std::make_unique<WaitingOffer>()) : nullptr;
}

// The ad service, without a warning when it is gone (at teardown).
Game::IAdsService* AdsIfPresent() {
    auto* holder = Game::GameServices::Current();
    return holder && holder->Has<Game::IAdsService>() ? holder->Find<Game::IAdsService>() : nullptr;
}

}  // namespace

bool RewardedOffer::IsAvailable() {
    auto* ads = Game::FindService<Game::IAdsService>();
    return ads && ads->IsRewardVideoAvailable();
}

bool RewardedOffer::Show(const std::string& placement, std::function<void()> onEarned,
                         std::function<void()> onClosed) {
    if (Waiting()) return true;  // a second press while its video shows
    auto* ads = Game::FindService<Game::IAdsService>();
    if (!ads || !ads->IsRewardVideoAvailable()) return false;
    WaitingOffer* slot = Slot(true);
    if (slot && slot->offer) return false;  // another offer's video is on screen
    onEarned_ = std::move(onEarned);
    onClosed_ = std::move(onClosed);
    earnedToken_ = ads->SubscribeRewardedVideoComplete([this] { Earned(); });
    closedToken_ = ads->SubscribeRewardedVideoClosed([this] { Closed(); });
    if (slot) slot->offer = this;
    asking_ = true;
    ads->ShowRewardedVideo(placement);
    asking_ = false;
    return Waiting();
}

void RewardedOffer::Cancel() {
    if (WaitingOffer* slot = Slot(false); slot && slot->offer == this) slot->offer = nullptr;
    if (earnedToken_ == 0 && closedToken_ == 0) return;
    if (auto* ads = AdsIfPresent()) {
        ads->UnsubscribeRewardedVideoComplete(earnedToken_);
        ads->UnsubscribeRewardedVideoClosed(closedToken_);
    }
    earnedToken_ = closedToken_ = 0;
    onEarned_ = nullptr;
    onClosed_ = nullptr;
}

void RewardedOffer::Earned() {
    auto pay = std::move(onEarned_);
    Cancel();
    if (pay) pay();
}

void RewardedOffer::Closed() {
    auto tell = std::move(onClosed_);
    Cancel();
    // Answered within Show: its caller learns it from Show's result.
    if (tell && !asking_) tell();
}
