#pragma once
// Ads as the game asks for them (AdsManager's calls), served by the mediation library. The
// service applies the project's ad switch, the per-placement switches and the "first mode
// played" rule, logs, and forwards to the mediation, which starts at the first network of the
// priority list. When the mediation is not initialised, every call is a logged no-op and
// IsRewardVideoAvailable is false.

#include <cstdint>
#include <functional>
#include <string>

namespace VornikGames::Shared {
enum class PlacementNames : int32_t;
}

namespace Game {

class IAdsService {
  public:
    static constexpr const char* kServiceName = "IAdsService";
    using PlacementNames = VornikGames::Shared::PlacementNames;

    virtual ~IAdsService() = default;

    // An interstitial at `placement`. True when the placement is defined in the settings,
    // whether or not an ad was shown.
    virtual bool ShowAds(PlacementNames placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // The medium rectangle (the pause screen's).
    virtual void ShowMRECBanner() = 0;
    virtual void HideMRECBanner() = 0;
    virtual void ShowSpotlightVideo() = 0;
    virtual void HideSpotlightVideo() = 0;
    // `placementName` is the member name of a PlacementNames value (e.g. "RevivePlayer").
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void PauseBackgroundAds() = 0;
    virtual void ResumeBackgroundAds() = 0;

    // `handler` runs each time a rewarded video is watched to the end (the reward is earned),
    // until Unsubscribe with the returned token.
    virtual int SubscribeRewardedVideoComplete(std::function<void()> handler) = 0;
    virtual void UnsubscribeRewardedVideoComplete(int token) = 0;
    // `handler` runs each time a rewarded video asked for with ShowRewardedVideo ends without
    // its reward: closed before the reward came, failed to show, released because it never
    // opened or closed, or not shown at all (no video, the mediation not ready, another kind
    // of full-screen ad on screen); possibly before ShowRewardedVideo returns. An ask refused
    // because a rewarded video is already on screen is answered by that video's end. A video
    // that pays raises only the complete notification. Until Unsubscribe with the token.
    virtual int SubscribeRewardedVideoClosed(std::function<void()> handler) = 0;
    virtual void UnsubscribeRewardedVideoClosed(int token) = 0;
};

}  // namespace Game
