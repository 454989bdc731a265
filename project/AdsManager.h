#pragma once
// The game's only way to ads: checks that the mediation exists (and is initialised), applies
// the project's ad switch and the per-placement switches, logs, and forwards to the mediation,
// always starting at the first network of the priority list.

#include <string>

#include "project/ProjectEnums.h"

class AdsManager {
  public:
    using PlacementNames = VornikGames::Shared::PlacementNames;

    static bool IsPivraAvailable();
    // Interstitial at a placement. True when the placement is defined in the settings, whether
    // or not an ad was shown.
    static bool ShowAds(PlacementNames placementName);
    static void ShowAdvertisement(PlacementNames placementName);
    static void ShowBanner();
    static void HideBanner();
    static void ShowMRECBanner();
    static void HideMRECBanner();
    static void ShowSpotlightVideo();
    static void HideSpotlightVideo();
    // `placementName` is the member name of a PlacementNames value (e.g. "RevivePlayer").
    static void ShowRewardedVideo(const std::string& placementName);
    // False when the mediation does not exist.
    static bool IsRewardVideoAvailable();
    static void PauseBackgroundAds();
    static void ResumeBackgroundAds();
};
