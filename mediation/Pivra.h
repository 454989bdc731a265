#pragma once
// The game's ad-mediation library: one persistent component that runs the consent step,
// applies the server's ad configuration, starts the networks, counts them ready, and serves
// app-open, interstitial, rewarded, banner and medium-rectangle ads by walking the network
// priority list with retries and growing delays. It also carries the game's analytics entry
// points and 29 static notification events. Game code reaches it through AdsManager and
// EventsManager.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/IBackgroundAds.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/LevelPlay.h"
#include "project/ProjectEnums.h"
#include "project/ProjectRecords.h"
#include "project/SingletonPersistent.h"

class Pivra_IronSource;
class Pivra_AdMob;
class PivraCrossPromoNetwork;
class PivraAnalyticsAdapter;

class Pivra : public SingletonPersistent<Pivra>, public Game::IBackgroundAds {
    RZ_COMPONENT(Pivra)
  public:
    enum class AdFormat { AppOpen = 0, Banner = 1, Mrec = 2, Interstitial = 3, Rewarded = 4 };
    static constexpr int kFormatCount = 5;
    static const char* FormatName(AdFormat format);

    // Time limits (seconds of real time; configuration values, tests shorten them).
    // Start-up goes on with the networks that are ready after this long.
    static inline float NetworkStartTimeout = 15.f;
    // A load that has not answered after this long counts as a failure for the walk.
    static inline float LoadTimeout = 30.f;
    // A full-screen show that has not opened after this long, or not closed after the second
    // limit, releases the loader and the pause.
    static inline float ShowOpenTimeout = 10.f;
    static inline float ShowCloseTimeout = 120.f;
    // How long after a rewarded close its reward may still arrive (networks send it either side).
    static inline float RewardAfterCloseGrace = 1.f;

    // What the inspector and the end-of-run report show of one format.
    struct LoadRecord {
        bool filled = false;
        float latency = 0;  // seconds of real time from the request to the answer
    };
    struct NetworkStats {
        int loads = 0, fills = 0, timeouts = 0;
        std::string lastError;
        std::deque<LoadRecord> recent;  // the newest loads, oldest first (at most 10)
    };
    struct WalkState {
        int attempt = 0;            // id of the newest load attempt
        bool answered = true;       // it has had its answer (or gave up)
        bool retryPending = false;  // a delayed request is running
        float retryDelay = 0;       // its delay
        double retryStartedAt = 0;  // game time it started (the delay runs on game time)
        double requestedAt = 0;     // real time of the newest attempt
        int position = 0;           // its place in the priority list
        std::string network;        // its network, empty before the first attempt
        std::string lastError;      // the newest failure, for people
        int misses = 0;             // walks that reached the end of the list
        std::map<std::string, NetworkStats> networks;  // by network name
    };
    struct ShowState {
        bool active = false;
        int id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string network, placement;
        bool opened = false;
        bool closed = false;
        bool rewardPaid = false;
    };
    // Counters over the run, for the report.
    struct RunTotals {
        int shows = 0, opened = 0, closed = 0, rewards = 0, duplicateRewards = 0, refusedShows = 0,
            showFailures = 0, watchdogReleases = 0, earlyCloses = 0, deferredForConsent = 0;
    };
    const WalkState& Walk(AdFormat format) const { return walks_[static_cast<int>(format)]; }
    const ShowState& CurrentShow() const { return show_; }
    const RunTotals& Totals() const { return totals_; }
    // The consent platform's form is on screen: no ad is requested or shown until it closes.
    bool ConsentFormOpen() const;
    // Names of the networks that reported ready, and of those that stayed silent at start-up.
    const std::vector<std::string>& ReadyNetworks() const { return readyNetworks_; }
    const std::vector<std::string>& SilentNetworks() const { return silentNetworks_; }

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
    Rz::Ref<Rz::Behaviour> _Privacy;  // the consent step (Game::IConsentStep), when there is one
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
    // A rewarded video asked for ends without its reward: closed before it, failed to show,
    // released by the watchdog, or not shown at all (no network had one, or another kind of
    // full-screen ad is on screen). Not raised for an ask refused while a rewarded video is
    // on screen: that video's own end answers it.
    static inline Rz::Event<> OnRewardedVideoClosedEvent;
    static inline Rz::Event<> OnSpotlightAdLoadSuccessEvent, OnSpotlightAdShownEvent,
        OnSpotlightAdHideEvent;
    // Empties all 29 lists (tests, and a fresh start of the library).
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
    void PauseBackgroundAds() override;
    void ResumeBackgroundAds() override;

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
    void Miss(AdFormat format, int& retryAttempt, Rz::Routine (Pivra::*delayed)(float));
    // Starts the format's delayed request unless one is already running (one chain each).
    void ScheduleRequest(AdFormat format, float delay, Rz::Routine (Pivra::*delayed)(float));
    WalkState& WalkOf(AdFormat format) { return walks_[static_cast<int>(format)]; }
    // A new load attempt of `format` at `position`; its id, watched by the load time limit.
    int BeginAttempt(AdFormat format, Networks network, int position);
    // The attempt's answer: true for the first answer of the newest attempt only (a late or
    // repeated answer of an older attempt does not walk the list again).
    bool TakeAnswer(AdFormat format, int attempt, bool filled, const char* error = nullptr);
    void RequestAt(AdFormat format, int position);
    void ClearLoadInProgress(AdFormat format, const std::string& network);
    Rz::Routine LoadWatchdog(AdFormat format, int attempt);
    // One full-screen ad at a time: true (and a line) when one is on screen already.
    bool ShowRefused(AdFormat format);
    // Starts tracking a show, unless one is on screen (false then).
    bool BeginShow(AdFormat format, Networks network, const std::string& placement);
    void ShowOpened(int id);
    // The show is over: releases the pause (and the loader for app-open ads) once.
    void EndShow(int id, const char* why);
    void HookShowFailures(AdFormat format, Networks network, int id);
    Rz::Routine ShowWatchdog(int id);
    Rz::Routine RewardGrace(int id, std::string name);
    void RewardEarned(int id, const std::string& name);
    // Runs `request` once the consent form has closed; true when it was held back.
    bool HoldForConsentForm(AdFormat format, std::function<void(Pivra&)> request);
    Rz::Routine NetworkStartWatchdog();
    void FinishStart();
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
    void StartConsent();
    void ReleaseHeldForConsent();

    // Events raised before an adapter started, per adapter, delivered when it starts.
    std::vector<AnalyticsCall> pendingGameAnalytics_, pendingFirebase_;
    int droppedAnalytics_ = 0;

    int sceneChangedToken_ = 0;
    bool sceneChangedSubscribed_ = false;
    WalkState walks_[kFormatCount];
    ShowState show_;
    int nextShowId_ = 0;
    RunTotals totals_;
    std::vector<std::string> readyNetworks_, silentNetworks_;
    bool heldForConsent_[kFormatCount] = {};
    std::vector<std::function<void(Pivra&)>> afterConsentForm_;
    bool consentStarted_ = false;
};
