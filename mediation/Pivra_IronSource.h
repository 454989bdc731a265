#pragma once
// The IronSource LevelPlay adapter (the network MEDIATION of the priority list): sets the
// privacy and child-audience metadata, starts the SDK with the application key, loads and
// shows banners and interstitials, shows the rewarded videos the SDK loads by itself, and
// forwards impression data to analytics. Outcomes go out through one notification list each.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/LevelPlay.h"

class Pivra_IronSource : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_IronSource)
  public:
    bool isInitialized = false;
    Rz::Event<> OnNetworkInitializeSuccess;
    bool isBannerRequestInQueue = false, isBannerAvailable = false, isBannerAdShowing = false;
    Rz::Event<> OnBannerShowEvent, OnBannerHideEvent, OnBannerDestroyEvent, OnBannerLoadSuccess,
        OnBannerLoadFailed;
    bool isInterstitialRequestInQueue = false, isInterstitialAvailable = false;
    Rz::Event<> OnInterstitialShowEvent, OnInterstitialCloseEvent, OnInterstitialLoadSuccessEvent,
        OnInterstitialLoadFailedEvent;
    // The ad is on screen (with OnInterstitialShowEvent), or it could not be shown.
    Rz::Event<> OnInterstitialOpenedEvent, OnInterstitialShowFailedEvent;
    bool isRewardedRequestInQueue = false;
    Rz::Event<> OnRewardedShowEvent, OnRewardedCloseEvent, OnRewardedCompleteEvent,
        OnRewardedLoadSuccessEvent, OnRewardedLoadFailedEvent;
    Rz::Event<> OnRewardedOpenedEvent, OnRewardedShowFailedEvent;
    float requestDelay = 5;

    bool IsBannerRequestInQueue() const { return isBannerRequestInQueue; }
    void SetIsBannerRequestInQueue(bool v) { isBannerRequestInQueue = v; }
    bool IsBannerAdShowing() const { return isBannerAdShowing; }
    void SetIsBannerAdShowing(bool v) { isBannerAdShowing = v; }
    bool IsBannerAvailable() const { return isBannerAvailable; }
    void SetIsBannerAvailable(bool v) { isBannerAvailable = v; }
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    void SetIsInterstitialAvailable(bool v) { isInterstitialAvailable = v; }

    void Initialize(const std::string& key);

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    void RequestInterstitial();
    void ShowInterstitial();

    bool IsRewardedAvailable() const;
    void ShowRewardedVideo();

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    Rz::LevelPlay::BannerPosition BannerPosition() const;
    Rz::Routine ShowInterstitialDelayed(float delay);
    void SubscribeAdEvents();
    void UnsubscribeAll();

    template <class E, class F>
    void Subscribe(E& event, F fn) {
        // SDK events may arrive on any thread; every handler here runs on the main one.
        int token = Rz::MainThread::AddOnMain(event, std::move(fn));
        unsubscribers_.push_back([&event, token] { event.Remove(token); });
    }
    std::vector<std::function<void()>> unsubscribers_;
    int initToken_ = 0;
    bool initSubscribed_ = false;
};
