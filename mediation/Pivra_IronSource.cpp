/*
 * Connects the game to the LevelPlay SDK: calls go out through the request, show and hide methods,
 * and results come back as SDK events that update the flags and are raised again on this object's
 * own lists. Initialize sends consent and audience settings and attaches the handlers before it
 * starts the SDK. A request flag stays set from the load call until the loaded or failed handler
 * clears it, which stops a second load meanwhile. OnDestroy detaches the handlers again.
 */
#include "mediation/Pivra_IronSource.h"

#include "mediation/Pivra.h"
#include "mediation/PivraAnalyticsAdapter.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"

using Rz::LevelPlay::AdInfo;
using Rz::LevelPlay::LevelPlaySdk;

namespace {

// Builds the log text shared by the ad handlers. With title "Banner Ad Loaded", network X, CPM
// text Y and country Z it gives: Banner Ad Loaded: Network '(X)' eCPM '(Y)' Country '(Z)'.
std::string InfoLine(const char* title, const AdInfo& info) {
    return std::string(title) + ": Network '(" + info.adNetwork + ")' eCPM '(" + info.encryptedCPM +
           ")' Country '(" + info.country + ")'";
}

}  // namespace

void Pivra_IronSource::Initialize(const std::string& key) {
    // The application key is a credential of the publisher account: never written to the log.
    PivraLog::Info("Initializing IronSource with key: ");
    PivraLog::Info("Initialization delegates subscribed.");
    // The handler holds a Ref and tests it on arrival, so a completion that comes after this
    // component is gone does nothing.
    Rz::Ref<Pivra_IronSource> self(this);
    // Kept out of Subscribe because this handler removes itself after the first completion and
    // needs its own token for that.
    initToken_ = Rz::MainThread::AddOnMain(LevelPlaySdk::OnInitCompleted, [self] {
        auto* s = self.Get();
        if (!s) return;
        PivraLog::Info("SDK initialization successful !");
        s->isInitialized = true;
        // Clearing the flag along with the removal keeps UnsubscribeAll from removing the same
        // token a second time.
        if (s->initSubscribed_) {
            LevelPlaySdk::OnInitCompleted.Remove(s->initToken_);
            s->initSubscribed_ = false;
        }
        if (PivraSettings::GetTestMode() && PivraSettings::GetTestSuite())
            LevelPlaySdk::LaunchTestSuite();
        // Raised last, so listeners already find isInitialized true.
        s->OnNetworkInitializeSuccess.Raise();
    });
    initSubscribed_ = true;
    // Needs no component state: the analytics adapter is looked up at each event, and the data is
    // dropped while there is none.
    Subscribe(LevelPlaySdk::OnImpressionDataReady, [](const Rz::LevelPlay::ImpressionData& data) {
        Pivra* p = Pivra::Instance();
        if (p && p->_Firebase) p->_Firebase->IronsourceImpressionDataEvent(data);
    });

    // Without a Pivra instance consent counts as refused: do_not_sell becomes "true" and
    // setAdvertiserTrackingEnabled becomes "false".
    bool consent = Pivra::Instance() ? Pivra::Instance()->ConsentState : false;
    LevelPlaySdk::SetConsent(consent);
    // The sense is reversed here: consent given means the data may be sold, so the value is
    // "false".
    LevelPlaySdk::SetMetaData("do_not_sell", consent ? "false" : "true");
    LevelPlaySdk::SetMetaData("setAdvertiserTrackingEnabled", consent ? "true" : "false");

    const bool child = PivraSettings::IsChildDirected();
    const char* flag = child ? "true" : "false";
    // Both branches send the same two keys with the same value; only the order differs.
    if (child) {
        LevelPlaySdk::SetMetaData("is_deviceid_optout", flag);
        LevelPlaySdk::SetMetaData("is_child_directed", flag);
    } else {
        LevelPlaySdk::SetMetaData("is_child_directed", flag);
        LevelPlaySdk::SetMetaData("is_deviceid_optout", flag);
    }
    for (const char* k :
         {"Google_Family_Self_Certified_SDKS", "AdColony_COPPA", "AdColony_APP_Child_Directed",
          "AppLovin_AgeRestrictedUser", "AdMob_TFCD", "AdMob_TFUA"})
        LevelPlaySdk::SetMetaData(k, flag);
    // The content rating follows the same child setting but takes a named level: G for a child
    // audience, T otherwise.
    LevelPlaySdk::SetMetaData("AdMob_MaxContentRating",
                              child ? "MAX_AD_CONTENT_RATING_G" : "MAX_AD_CONTENT_RATING_T");
    for (const char* k : {"Chartboost_Coppa", "DT_IsChild", "DT_COPPA", "Meta_Mixed_Audience",
                          "Vungle_coppa", "Mintegral_COPPA"})
        LevelPlaySdk::SetMetaData(k, flag);
    // This key takes "1" or "0" instead of the words, so it cannot join the loops above.
    LevelPlaySdk::SetMetaData("Pangle_COPPA", child ? "1" : "0");
    LevelPlaySdk::SetMetaData("UnityAds_coppa", flag);
    LevelPlaySdk::SetMetaData("Yandex_COPPA", flag);

    LevelPlaySdk::SetMetaData("Meta_IS_CacheFlag", "ALL");
    LevelPlaySdk::ShouldTrackNetworkState(true);
    if (PivraSettings::GetValidation()) LevelPlaySdk::ValidateIntegration();
    // The handlers must be in place before Init, or an ad event raised during the start would be
    // missed. The metadata above also has to be set before Init for the networks to start with it.
    SubscribeAdEvents();
    LevelPlaySdk::Init(key);
}

void Pivra_IronSource::SubscribeAdEvents() {
    Rz::Ref<Pivra_IronSource> self(this);
    // Wraps a handler so that it receives the live component first and the event's own arguments
    // after it, and is skipped once the component is gone. A load failure calls fn(s, error); the
    // rewarded "unavailable" event, which has no arguments, calls fn(s).
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (auto* s = self.Get()) fn(*s, args...);
        };
    };
    Subscribe(LevelPlaySdk::OnBannerLoaded, guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("Banner Ad Loaded", info));
                  // The flags change before the notification, so a listener sees the new state and
                  // may call RequestBanner at once without being turned away as queued. Loading
                  // alone does not count as showing; ShowBanner sets that.
                  s.isBannerRequestInQueue = false;
                  s.isBannerAvailable = true;
                  s.isBannerAdShowing = false;
                  s.OnBannerLoadSuccess.Raise();
              }));
    // Only writes to the log, so it needs no guard.
    Subscribe(LevelPlaySdk::OnBannerScreenPresented,
              [](const AdInfo& info) { PivraLog::Info(InfoLine("Banner Ad Presented", info)); });
    Subscribe(LevelPlaySdk::OnBannerLoadFailed,
              guard([](Pivra_IronSource& s, const Rz::LevelPlay::Error& error) {
                  // Cleared before OnBannerLoadFailed is raised, so a listener can retry from
                  // inside its own callback.
                  s.isBannerRequestInQueue = false;
                  s.isBannerAvailable = false;
                  s.isBannerAdShowing = false;
                  s.OnBannerLoadFailed.Raise();
                  PivraLog::Info("Banner Failed to load: " + error.ToString());
              }));
    Subscribe(LevelPlaySdk::OnInterstitialReady, guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Interstitial Ad Ready", info));
                  s.isInterstitialRequestInQueue = false;
                  s.isInterstitialAvailable = true;
                  s.OnInterstitialLoadSuccessEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnInterstitialLoadFailed,
              guard([](Pivra_IronSource& s, const Rz::LevelPlay::Error& error) {
                  s.isInterstitialRequestInQueue = false;
                  s.isInterstitialAvailable = false;
                  s.OnInterstitialLoadFailedEvent.Raise();
                  PivraLog::Info("IronSource Interstitial Ad Failed to Load: Error Code '(" +
                                 std::to_string(error.code) + ")' Description '(" +
                                 error.description + ")");
              }));
    Subscribe(LevelPlaySdk::OnInterstitialOpened,
              guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Interstitial Ad Opened", info));
                  // The loaded ad is used up when it opens, not when ShowInterstitial is called,
                  // so it still counts as available during the show delay.
                  s.isInterstitialAvailable = false;
                  s.OnInterstitialShowEvent.Raise();
                  s.OnInterstitialOpenedEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnInterstitialClosed,
              guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Interstitial Ad Closed", info));
                  s.OnInterstitialCloseEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnRewardedVideoAvailable,
              guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Rewarded Ad Ready", info));
                  // No availability flag is kept for rewarded videos; IsRewardedAvailable asks the
                  // SDK each time.
                  s.isRewardedRequestInQueue = false;
                  s.OnRewardedLoadSuccessEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnRewardedVideoOpened,
              guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Rewarded Ad Opened", info));
                  s.OnRewardedShowEvent.Raise();
                  s.OnRewardedOpenedEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnRewardedVideoUnavailable, guard([](Pivra_IronSource& s) {
                  PivraLog::Info("IronSource Rewarded Ad is not available at the moment.");
                  s.isRewardedRequestInQueue = false;
                  s.OnRewardedLoadFailedEvent.Raise();
              }));
    Subscribe(LevelPlaySdk::OnRewardedVideoClosed,
              guard([](Pivra_IronSource& s, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Rewarded Ad Closed", info));
                  s.OnRewardedCloseEvent.Raise();
              }));
    Subscribe(
        LevelPlaySdk::OnInterstitialShowFailed,
        guard([](Pivra_IronSource& s, const Rz::LevelPlay::Error& error) {
            PivraLog::Warning("IronSource Interstitial Ad Failed to Show: " + error.ToString());
            // An ad that failed to show is no longer offered; a new one has to be requested.
            s.isInterstitialAvailable = false;
            s.OnInterstitialShowFailedEvent.Raise();
        }));
    Subscribe(LevelPlaySdk::OnRewardedVideoShowFailed,
              guard([](Pivra_IronSource& s, const Rz::LevelPlay::Error& error) {
                  PivraLog::Warning("IronSource Rewarded Ad Failed to Show: " + error.ToString());
                  s.OnRewardedShowFailedEvent.Raise();
              }));
    // The reward is announced here and not on close, so closing a video does not by itself raise
    // OnRewardedCompleteEvent.
    Subscribe(LevelPlaySdk::OnRewardedVideoRewarded,
              guard([](Pivra_IronSource& s, const Rz::LevelPlay::Placement&, const AdInfo& info) {
                  PivraLog::Info(InfoLine("IronSource Rewarded Ad Completed", info));
                  s.OnRewardedCompleteEvent.Raise();
              }));
}

// Only the setting values 1 and 2 are passed on as SDK positions. Any other, such as 0 or 3, logs
// a warning and gives Top.
Rz::LevelPlay::BannerPosition Pivra_IronSource::BannerPosition() const {
    int value = static_cast<int>(PivraSettings::GetBannerPosition());
    if (value == 1 || value == 2) return static_cast<Rz::LevelPlay::BannerPosition>(value);
    PivraLog::Warning("IronSource Banner Position not set. Defaulting to Top Center.");
    return Rz::LevelPlay::BannerPosition::Top;
}

void Pivra_IronSource::RequestBanner() {
    if (isBannerRequestInQueue) {
        PivraLog::Info("Request to load IronSource Banner Ad already in queue.");
        return;
    }
    auto size = Rz::LevelPlay::BannerSize::Banner();
    size.respectAndroidCutouts = true;
    size.adaptive = true;
    size.customWidth = 400;
    // Set before LoadBanner: if the outcome arrived first, setting it afterwards would leave it
    // stuck and block later requests.
    isBannerRequestInQueue = true;
    PivraLog::Info("Requesting IronSource Banner Ad.");
    LevelPlaySdk::LoadBanner(size, BannerPosition());
}

// Does not check isBannerAvailable; the caller does. OnBannerShowEvent is raised before the flag
// changes, so its listeners still read the previous isBannerAdShowing.
void Pivra_IronSource::ShowBanner() {
    PivraLog::Info("Showing IronSource Banner Ad.");
    OnBannerShowEvent.Raise();
    isBannerAdShowing = true;
    LevelPlaySdk::DisplayBanner();
}

// Leaves isBannerAvailable alone, so a hidden banner can be shown again without another request.
void Pivra_IronSource::HideBanner() {
    PivraLog::Info("Hiding IronSource Banner Ad.");
    OnBannerHideEvent.Raise();
    isBannerAdShowing = false;
    LevelPlaySdk::HideBanner();
}

void Pivra_IronSource::DestroyBanner() {
    PivraLog::Info("Destroying IronSource Banner Ad.");
    // Unlike hiding, this gives the banner up, and RequestBanner is needed before the next show.
    // The flags change first, so listeners see the final state.
    isBannerAvailable = false;
    isBannerAdShowing = false;
    OnBannerDestroyEvent.Raise();
    LevelPlaySdk::DestroyBanner();
}

void Pivra_IronSource::RequestInterstitial() {
    if (isInterstitialRequestInQueue) {
        PivraLog::Info("Request to load IronSource Interstitial Ad already in queue.");
        return;
    }
    isInterstitialRequestInQueue = true;
    PivraLog::Info("Requesting IronSource Interstitial Ad.");
    LevelPlaySdk::LoadInterstitial();
}

// Returns at once; the ad is shown after the configured delay. Callers learn the outcome from the
// opened or show-failed events.
void Pivra_IronSource::ShowInterstitial() {
    PivraLog::Info("Showing IronSource Interstitial Ad.");
    StartCoroutine(ShowInterstitialDelayed(PivraSettings::GetAdDelay()));
}

Rz::Routine Pivra_IronSource::ShowInterstitialDelayed(float delay) {
    co_await Rz::Wait::SecondsRealtime(delay);
    LevelPlaySdk::ShowInterstitial();
}

bool Pivra_IronSource::IsRewardedAvailable() const {
    return LevelPlaySdk::IsRewardedVideoAvailable();
}

void Pivra_IronSource::ShowRewardedVideo() {
    // Returns without raising any event when no video is ready, so a caller waiting for an outcome
    // should test IsRewardedAvailable first.
    if (!LevelPlaySdk::IsRewardedVideoAvailable()) return;
    PivraLog::Info("Showing IronSource Rewarded Video.");
    LevelPlaySdk::ShowRewardedVideo();
}

void Pivra_IronSource::OnApplicationPause(bool paused) {
    // Pause changes before the SDK has finished starting are not forwarded.
    if (isInitialized) LevelPlaySdk::OnApplicationPause(paused);
}

// Can be called repeatedly: the flag and the emptied list make a second call do nothing. The start
// handler is dealt with separately because it is not in unsubscribers_.
void Pivra_IronSource::UnsubscribeAll() {
    if (initSubscribed_) {
        LevelPlaySdk::OnInitCompleted.Remove(initToken_);
        initSubscribed_ = false;
    }
    for (auto& u : unsubscribers_)
        u();
    unsubscribers_.clear();
}

void Pivra_IronSource::OnDestroy() {
    UnsubscribeAll();
}
