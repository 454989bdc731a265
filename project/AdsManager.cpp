/*
 * Passes ad requests from the game to whichever ads service FindService returns. The service is
 * looked up on each call and not stored here, so a call made before it exists is dropped, not
 * queued.
 */
#include "project/AdsManager.h"

#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"

namespace {
Game::IAdsService* Ads() {
    return Game::FindService<Game::IAdsService>();
}
// Calls the given service method, or does nothing without a service. It returns nothing, so calls
// that need an answer look the service up themselves.
template <class... A>
void Forward(void (Game::IAdsService::*call)(A...), A... args) {
    if (auto* ads = Ads()) (ads->*call)(args...);
}
}  // namespace

// Without a service the result is false, the same as for an undefined placement.
bool AdsManager::ShowAds(PlacementNames placementName) {
    auto* ads = Ads();
    return ads && ads->ShowAds(placementName);
}
void AdsManager::ShowBanner() {
    Forward(&Game::IAdsService::ShowBanner);
}
void AdsManager::HideBanner() {
    Forward(&Game::IAdsService::HideBanner);
}
void AdsManager::ShowMRECBanner() {
    Forward(&Game::IAdsService::ShowMRECBanner);
}
void AdsManager::HideMRECBanner() {
    Forward(&Game::IAdsService::HideMRECBanner);
}
void AdsManager::ShowSpotlightVideo() {
    Forward(&Game::IAdsService::ShowSpotlightVideo);
}
void AdsManager::HideSpotlightVideo() {
    Forward(&Game::IAdsService::HideSpotlightVideo);
}
void AdsManager::ShowRewardedVideo(const std::string& placementName) {
    if (auto* ads = Ads()) ads->ShowRewardedVideo(placementName);
}
bool AdsManager::IsRewardVideoAvailable() {
    auto* ads = Ads();
    return ads && ads->IsRewardVideoAvailable();
}
void AdsManager::PauseBackgroundAds() {
    Forward(&Game::IAdsService::PauseBackgroundAds);
}
void AdsManager::ResumeBackgroundAds() {
    Forward(&Game::IAdsService::ResumeBackgroundAds);
}
