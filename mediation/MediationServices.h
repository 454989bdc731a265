#pragma once
// The services of the mediation library: ads and analytics events as the game asks for them,
// and the start-up of the mediation itself. Installed by InstallMediationServices.

#include <string>

#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "interfaces/IMediationService.h"

void InstallMediationServices(Game::GameServices& services);

// The "Instance Not Available !" lines: each kind is written once per engine while the
// mediation stays missing (or not initialised), not on every call that finds it so; once it
// has been seen, the next miss is written again.
enum class MediationMiss { Missing, NotInitialised };
// True the first time `what` is met since it was last seen cleared.
bool FirstMediationMiss(MediationMiss what);
void MediationSeen(MediationMiss what);

// Ads: checks that the mediation exists (and is initialised), applies the project's ad switch
// and the per-placement switches, logs, and forwards to the mediation, always starting at the
// first network of the priority list.
class MediationAds final : public Game::IAdsService {
  public:
    // The mediation exists and is initialised (logged when not).
    static bool IsPivraAvailable();

    bool ShowAds(PlacementNames placementName) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowMRECBanner() override;
    void HideMRECBanner() override;
    void ShowSpotlightVideo() override;
    void HideSpotlightVideo() override;
    void ShowRewardedVideo(const std::string& placementName) override;
    bool IsRewardVideoAvailable() override;
    void PauseBackgroundAds() override;
    void ResumeBackgroundAds() override;
    int SubscribeRewardedVideoComplete(std::function<void()> handler) override;
    void UnsubscribeRewardedVideoComplete(int token) override;
    int SubscribeRewardedVideoClosed(std::function<void()> handler) override;
    void UnsubscribeRewardedVideoClosed(int token) override;

  private:
    static void ShowAdvertisement(PlacementNames placementName);
};

// Analytics events, to the mediation's dispatch when the mediation exists (logged when not).
class MediationEvents final : public Game::IAnalyticsEvents {
  public:
    static bool IsPivraAvailable();

    void GenericDesignEvent(const std::string& eventName) override;
    void PlayButtonEvent() override;
    void ShopOpenEvent() override;
    void ShopExitEvent() override;
    // Also a custom event of the same name to the user-recording service.
    void GenericProgressionStart(const std::string& eventName) override;
    void GenericProgressionComplete(const std::string& eventName) override;
    void GenericProgressionFail(const std::string& eventName) override;
};
