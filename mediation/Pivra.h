#pragma once
// The game's ad-mediation library: one persistent component that runs the consent step,
// applies the server's ad configuration, starts the networks, counts them ready, and serves
// app-open, interstitial, rewarded, banner and medium-rectangle ads by walking the network
// priority list with retries and growing delays. It also carries the game's analytics entry
// points and 28 static notification events. Game code reaches it through AdsManager and
// EventsManager.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/LevelPlay.h"
#include "project/ProjectEnums.h"
#include "project/ProjectRecords.h"
#include "project/SingletonPersistent.h"

class Pivra_PrivacyConsent;
class Pivra_IronSource;
class Pivra_AdMob;
class PivraCrossPromoNetwork;
class PivraAnalyticsAdapter;

class Pivra : public SingletonPersistent<Pivra> {
    RZ_COMPONENT(Pivra)
  public:
    using Networks = VornikGames::Shared::Networks;
    using AdConfigList = std::optional<std::vector<VornikGames::Shared::AdConfig>>;
    using CampaignList = std::optional<std::vector<VornikGames::Shared::CampaignData>>;
    enum class AppState { Background = 0, Foreground = 1 };

    // IronSource application keys used in test mode (configuration values).
    static inline std::string TestMediationKeyApple = "a1b2c3d4";
    static inline std::string TestMediationKeyOther = "0f1e2d3c";

    // --- State, in declaration order ---
    std::string MED_KEY;  // empty: no key
    bool ConsentState = false;
    bool isInitiated = false;
    bool isInitialized = false;
    float adTimer = 0;
    Rz::Ref<Pivra_PrivacyConsent> _Privacy;
    Rz::Ref<Rz::Behaviour> _AppTracking;  // Apple builds only: never created here
    Rz::Ref<Pivra_IronSource> _IronSource;
    Rz::Ref<Rz::Behaviour> _AppLovin;  // never created
    Rz::Ref<Pivra_AdMob> _AdMob;
    Rz::Ref<PivraCrossPromoNetwork> _VornikAds;
    Rz::Ref<PivraAnalyticsAdapter> _GameAnalytics;
    Rz::Ref<PivraAnalyticsAdapter> _Firebase;
    int maxNetworks = 0;
    int networkCounter = 0;
    int appOpenPriorityIndex = 0, appOpenRetryAttempt = 0;
    int bannerPriorityIndex = 0, bannerRetryAttempt = 0;
    int mrecPriorityIndex = 0, mrecRetryAttempt = 0;
    int interstitialPriorityIndex = 0, interstitialRetryAttempt = 0;
    int rewardedPriorityIndex = 0, rewardedRetryAttempt = 0;
    bool firstStart = true;
    bool appOpenShownAtfirstStart = false;
    bool pauseBackgroundAds = false;
    Rz::Ref<Rz::GameObject> appOpenLoader;
    AdConfigList adConfigs;
    CampaignList campaignsData;

    // --- Notification events ---
    static inline Rz::Event<> OnNetworksInitializeEvent, OnNetworksInitializeFailEvent;
    static inline Rz::Event<> OnAppOpenLoadSuccessEvent, OnAppOpenShowEvent,
        OnAppOpenLoadFailedEvent, OnAppOpenClosedEvent;
    static inline Rz::Event<> OnBannerAdLoadSuccessEvent, OnBannerAdLoadFailedEvent,
        OnBannerAdShowEvent, OnBannerAdHideEvent, OnBannerAdDestroyEvent;
    static inline Rz::Event<> OnMRECBannerAdLoadSuccessEvent, OnMRECBannerAdLoadFailedEvent,
        OnMRECBannerAdShowEvent, OnMRECBannerAdHideEvent, OnMRECBannerAdClickedEvent,
        OnMRECBannerAdDestroyEvent;
    static inline Rz::Event<> OnInterstitialAdLoadSuccessEvent, OnInterstitialAdLoadFailedEvent,
        OnInterstitialAdShownEvent, OnInterstitialAdClosedEvent;
    static inline Rz::Event<> OnRewardedVideoLoadSuccessEvent, OnRewardedVideoLoadFailedEvent,
        OnRewardedVideoOpenEvent, OnRewardedVideoCompleteEvent;
    static inline Rz::Event<> OnSpotlightAdLoadSuccessEvent, OnSpotlightAdShownEvent,
        OnSpotlightAdHideEvent;
    // Empties all 28 lists (tests, and a fresh start of the library).
    static void ClearAllEvents();

    // Whether the player has finished the first game mode (the player's progress service);
    // false without it.
    static bool FirstModePlayed();

    Pivra_AdMob* AdMob() const;
    void SetAdMob(Pivra_AdMob* adMob);
    CampaignList& CampaignsData() { return campaignsData; }
    bool GetConsentState() const { return ConsentState; }
    void SetConsentState(bool state) { ConsentState = state; }

    // --- Lifecycle (Pivra.cpp) ---
    void Initialize(AdConfigList config, CampaignList campaign);
    bool IsInitialized() const { return isInitiated && isInitialized; }
    void NetworkInitialized();
    void SetGDPRConsentState();
    bool IsConsentRequired() const;
    void ShowConsentDialogue();
    std::optional<std::string> GetTCFConsentString() const;
    void OnAppStateChange(int state);
    void OnAppTrackingComplete(int state);
    void StartMediation();
    void SetMediationKeys();

    void OnEnable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Ads (PivraAds.cpp) ---
    void RequestAds();
    void RequestAppOpen(int priorityIndex);
    void ShowAppOpen(int priorityIndex, bool checkAds);
    bool IsAppOpenAvailable(int priorityIndex);
    void ToggleAppOpenLoader(bool state);
    void RequestInterstitial(int priorityIndex);
    void ShowInterstitial(const std::string& placementName, int priorityIndex);
    bool IsInterstitialAvailable(int priorityIndex);
    void RequestRewarded(int priorityIndex);
    void ShowRewardedVideo(const std::string& placementName, int priorityIndex);
    bool IsRewardedVideoAvailable(int priorityIndex);
    bool IsSpotlightAdAvailable();
    void ShowSpotlightAd();
    void HideSpotlightAd();
    void SpotlightAdLoaded();
    void SpotlightAdShown();
    void SpotlightAdHidden();
    void PauseBackgroundAds();
    void ResumeBackgroundAds();

    // --- Banners and medium rectangles (PivraBanners.cpp) ---
    void RequestBanner(int priorityIndex);
    void ShowBanner(int priorityIndex);
    void HideBanner();
    void DestroyBanner();
    bool IsBannerAvailable(int priorityIndex);
    bool IsBannerShowing() const;
    void RequestMRECBanner(int priorityIndex);
    void ShowMRECBanner(int priorityIndex);
    void HideMRECBanner();
    void DestroyMRECBanner();
    bool IsMRECBannerAvailable(int priorityIndex);
    bool IsMRECBannerShowing() const;

    // --- Timed routines ---
    Rz::Routine RequestAppOpenDelayed(float delay);
    Rz::Routine RequestBannerDelayed(float delay);
    Rz::Routine RequestMRECBannerDelayed(float delay);
    Rz::Routine RequestInterstitialDelayed(float delay);
    Rz::Routine RequestRewardedDelayed(float delay);
    Rz::Routine ShowAppOpenDelayed();
    Rz::Routine ResumeAdsRoutine();

    // --- Analytics dispatch (PivraAnalytics.cpp) ---
    // An event raised before an adapter has started waits for it (up to this many per adapter;
    // later ones are dropped, with one warning per run).
    static constexpr size_t kPendingAnalytics = 64;
    void GenericDesignEvent(const std::string& EventName);
    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GamePauseEvent();
    void GameResumeEvent();
    void GenericProgressionStart(const std::string& eventName);
    void GenericProgressionComplete(const std::string& eventName);
    void GenericProgressionFail(const std::string& eventName);
    void ProgressionStart(const std::string& EventName, int Index);
    void ProgressionComplete(const std::string& EventName, int Index);
    void ProgressionFail(const std::string& EventName, int Index);
    void ResourceAddedEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);
    void ResourceSpentEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId);
    void AppOpenEvent(const std::string& eventType, const std::string& adPlacement);
    void BannerEvent(const std::string& eventType, const std::string& adPlacement);
    void MRECEvent(const std::string& eventType, const std::string& adPlacement);
    void InterstitialEvent(const std::string& eventType, const std::string& adPlacement);
    void RewardedVideoEvent(const std::string& eventType, const std::string& adPlacement);
    void VornikAdDisplayed(const std::string& appName);
    void VornikAdClicked(const std::string& appName);
    void IronsourceImpressionDataEvent(const Rz::LevelPlay::ImpressionData& impressionData);

    // The retry delay after `attempt` misses: 2, 4, 8, 16, 32, then 64 seconds.
    static float RetryDelay(int attempt);

    static void Methods(Rz::MethodTable<Pivra>& m) {
        m("StartMediation", &Pivra::StartMediation);
        m("RequestAds", &Pivra::RequestAds);
        m("ShowAppOpenDelayed", &Pivra::ShowAppOpenDelayed);
        m("ResumeAdsRoutine", &Pivra::ResumeAdsRoutine);
    }

  private:
    // The network at `index`, or nothing when the index is outside the list.
    std::optional<Networks> NetworkAt(int index) const;
    static std::string Name(Networks network);
    // The project-wide ad switch; logs the refusal with the format when off.
    bool AdsGate(const char* what) const;
    void Miss(int& retryAttempt, Rz::Routine (Pivra::*delayed)(float));
    void StartupRoutines();
    Rz::Routine AnalyticsRoutine();
    Rz::Routine NetworksRoutine();
    Rz::Routine MediationRoutine();
    Rz::Routine AttributionRoutine();
    void OnSceneChanged(Rz::SceneInfo current, Rz::SceneInfo next);
    void CreateAppOpenLoader();
    void FirstStartAppOpenLoaded();
    // A callback that runs only while this component lives.
    std::function<void()> Guard(std::function<void(Pivra&)> fn);
    // One analytics event as each adapter receives it (empty: not for that adapter).
    using AnalyticsCall = std::function<void(PivraAnalyticsAdapter&)>;
    void Dispatch(const AnalyticsCall& toGameAnalytics, const AnalyticsCall& toFirebase);
    template <class F>
    void ForEachAnalytics(F fn);
    void DeliverPendingAnalytics(PivraAnalyticsAdapter& adapter,
                                 std::vector<AnalyticsCall>& pending);
    void StartAppTracking();

    // Events raised before an adapter started, per adapter, delivered when it starts.
    std::vector<AnalyticsCall> pendingGameAnalytics_, pendingFirebase_;
    int droppedAnalytics_ = 0;

    int sceneChangedToken_ = 0;
    bool sceneChangedSubscribed_ = false;
};
