#pragma once
// The AdMob network adapter: loads, holds, shows, hides and destroys one ad of each format
// through the Google Mobile Ads SDK, refuses double loads, expires app-open ads after an hour,
// and reports every outcome through one notification list per outcome, to which the mediation
// subscribes its callbacks before each attempt.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mediation/PivraEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"

class Pivra_AdMob : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_AdMob)
  public:
    using Clock = std::chrono::system_clock;
    using AdPosition = Rz::GoogleMobileAds::AdPosition;
    enum class AppState { Background = 0, Foreground = 1 };

    static constexpr const char* prefix = "AdMob: ";
    static constexpr const char* networkName = "admob";

    Rz::Event<> OnNetworkInitializeSuccess;
    std::optional<VornikGames::Pivra::AdMobAdUnits> adUnits;
    std::shared_ptr<Rz::GoogleMobileAds::FullScreenAd> appOpenAd;
    std::chrono::seconds APPOPEN_TIMEOUT{3600};
    Clock::time_point appOpenExpireTime{};
    bool appOpenShownAtfirstStart = false;
    bool isAppOpenRequestInQueue = false;
    Rz::Event<> OnAppOpenShowEvent, OnAppOpenLoadSuccessEvent, OnAppOpenLoadFailedEvent,
        OnAppOpenClosedEvent;
    // The ad is on screen, or it could not be shown (no close follows then).
    Rz::Event<> OnAppOpenOpenedEvent, OnAppOpenShowFailedEvent;

    std::unique_ptr<Rz::GoogleMobileAds::BannerView> mrecBannerAd;
    bool isMRECRequestInQueue = false;
    bool isMRECAdShowing = false;
    AdPosition mrecPosition = AdPosition::Bottom;
    Rz::Event<> OnMRECBannerShowEvent, OnMRECBannerHideEvent, OnMRECBannerDestroyEvent,
        OnMRECBannerLoadSuccessEvent, OnMRECBannerLoadFailedEvent, OnMRECBannerClickedEvent;

    std::unique_ptr<Rz::GoogleMobileAds::BannerView> bannerAd;
    bool isBannerRequestInQueue = false;
    bool isBannerAdShowing = false;
    Rz::Event<> OnBannerShowEvent, OnBannerHideEvent, OnBannerDestroyEvent,
        OnBannerLoadSuccessEvent, OnBannerLoadFailedEvent;

    std::shared_ptr<Rz::GoogleMobileAds::FullScreenAd> interstitialAd;
    bool isInterstitialRequestInQueue = false;
    Rz::Event<> OnInterstitialShowEvent, OnInterstitialCloseEvent, OnInterstitialLoadSuccessEvent,
        OnInterstitialLoadFailedEvent;
    Rz::Event<> OnInterstitialOpenedEvent, OnInterstitialShowFailedEvent;

    std::shared_ptr<Rz::GoogleMobileAds::FullScreenAd> rewardedAd;
    bool isrewardedRequestInQueue = false;
    Rz::Event<> OnRewardedShowEvent, OnRewardedCloseEvent, OnRewardedCompleteEvent,
        OnRewardedLoadSuccessEvent, OnRewardedLoadFailedEvent;
    Rz::Event<> OnRewardedOpenedEvent, OnRewardedShowFailedEvent;

    // The wall clock the app-open expiry is measured on (tests move it forward).
    static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    bool IsMrecRequestInQueue() const { return isMRECRequestInQueue; }
    void SetIsMrecRequestInQueue(bool v) { isMRECRequestInQueue = v; }
    bool IsMRECBannerAdShowing() const { return isMRECAdShowing; }
    void SetIsMRECBannerAdShowing(bool v) { isMRECAdShowing = v; }
    bool IsBannerAdShowing() const { return isBannerAdShowing; }
    void SetIsBannerAdShowing(bool v) { isBannerAdShowing = v; }
    bool IsAppOpenAvailable() const;

    void Initialize();

    void RequestAppOpen();
    void ShowAppOpen();

    void RequestMRECBanner();
    void ShowMRECBanner();
    void HideMRECBanner();
    void DestroyMRECBanner();
    bool IsMRECBannerAvailable() const { return static_cast<bool>(mrecBannerAd); }

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerAvailable() const { return static_cast<bool>(bannerAd); }

    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterstitialAvailable() const;

    void RequestRewarded();
    void ShowRewarded();
    bool IsRewardedAvailable() const;

    void OnAppStateChanged(AppState state);

    void OnDestroy() override;

  private:
    // The parts of this adapter one full-screen format's load works on (interstitial, rewarded).
    struct FullScreenSlot {
        Rz::GoogleMobileAds::FullScreenKind kind;
        const char* name;  // as the log lines name the format
        std::shared_ptr<Rz::GoogleMobileAds::FullScreenAd> Pivra_AdMob::*ad;
        bool Pivra_AdMob::*inQueue;
        Rz::Event<> Pivra_AdMob::*loaded;
        Rz::Event<> Pivra_AdMob::*failed;
        void (Pivra_AdMob::*hook)(Rz::GoogleMobileAds::FullScreenAd&);
        bool errorWithCode;  // the failure line carries the error's code as well
    };
    // Replaces the slot's ad by a new load of `adUnit`; the answer fills the slot and raises its
    // loaded event, or raises its failed event.
    void LoadFullScreen(const FullScreenSlot& slot, const std::string& adUnit);

    void SetTestIds();
    void SetMRECPosition();
    AdPosition BannerPosition() const;
    void HookAppOpenEvents(Rz::GoogleMobileAds::FullScreenAd& ad);
    void HookInterstitialEvents(Rz::GoogleMobileAds::FullScreenAd& ad);
    void HookRewardedEvents(Rz::GoogleMobileAds::FullScreenAd& ad);
    void HookMrecEvents(Rz::GoogleMobileAds::BannerView& view);
    void HookBannerEvents(Rz::GoogleMobileAds::BannerView& view);
    std::string AdsState() const;
    // A callback that runs only while this adapter lives (SDK answers may outlive it).
    std::function<void()> Guard(std::function<void(Pivra_AdMob&)> fn);
};
