#pragma once
// The game's only way to ads: forwards each call to the ads service (the mediation library's),
// which applies the project's ad switch and the per-placement switches. Without the service
// every call does nothing and no rewarded video is available.

#include <string>

#include "project/ProjectEnums.h"

class AdsManager {
  public:
    using PlacementNames = VornikGames::Shared::PlacementNames;

    // Interstitial at a placement. True when the placement is defined in the settings, whether
    // or not an ad was shown.
    static bool ShowAds(PlacementNames placementName);
    static void ShowBanner();
    static void HideBanner();
    static void ShowMRECBanner();
    static void HideMRECBanner();
    static void ShowSpotlightVideo();
    static void HideSpotlightVideo();
    // `placementName` is the member name of a PlacementNames value (e.g. "RevivePlayer").
    static void ShowRewardedVideo(const std::string& placementName);
    static bool IsRewardVideoAvailable();
    static void PauseBackgroundAds();
    static void ResumeBackgroundAds();
};
