/*
 * Connects Google Mobile Ads to the mediation: it loads, shows and drops ads of five formats and
 * turns SDK callbacks into the adapter's own events. Initialize has to run first, because it fills
 * the ad unit ids that the requests read. A request sets the format's in-queue flag, drops the old
 * ad and starts a load; the answer clears the flag and raises a success or failure event.
 * Interstitial and rewarded ads share one load path driven by a slot of member pointers, while
 * app-open ads also carry an expiry time.
 */
#include "mediation/Pivra_AdMob.h"

#include "mediation/Pivra.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunState.h"

namespace Gma = Rz::GoogleMobileAds;
using VornikGames::Shared::Platforms;

namespace {

// Serves the app-open and both banner formats. The amount stays in micros, millionths of a
// currency unit, so 1.5 USD is logged as 1500000.
std::string PaidLine(const std::string& title, const Gma::AdValue& value) {
    return title + " (currency: " + value.currencyCode +
           ", value: " + std::to_string(value.valueMicros);
}

// The counterpart for interstitial and rewarded ads: "Rewarded" with 1500 micros in USD gives
// "AdMob: Rewarded ad paid (1500 USD).", which stands for 0.0015 USD.
std::string FullScreenPaidLine(const char* what, const Gma::AdValue& value) {
    return std::string("AdMob: ") + what + " ad paid (" + std::to_string(value.valueMicros) + " " +
           value.currencyCode + ").";
}

}  // namespace

// Looks the adapter up at call time and does nothing once it is gone; a captured plain this would
// dangle, since the SDK may call back after the adapter's end. The wrapped callback takes no
// arguments, so handlers that receive an error make the same check by hand.
std::function<void()> Pivra_AdMob::Guard(std::function<void(Pivra_AdMob&)> fn) {
    Rz::Ref<Pivra_AdMob> self(this);
    return [self, fn = std::move(fn)] {
        if (auto* a = self.Get()) fn(*a);
    };
}

std::string Pivra_AdMob::AdsState() const {
    return std::string("Ads enabled: ") + PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled());
}

void Pivra_AdMob::Initialize() {
    Gma::MobileAds::SetiOSAppPauseOnBackground(true);
    // These SDK-wide options come before MobileAds::Initialize so that they are already in place
    // when the SDK starts.
    Gma::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // The ids are copied into the adapter, so sample ids written over them leave the settings
    // untouched. This must precede the test-mode step, because SetTestIds returns at once while
    // adUnits is empty.
    adUnits = PivraSettings::GetAdmobAdUnits();
    if (PivraSettings::GetTestMode()) SetTestIds();
    Gma::MobileAds::SetRequestConfiguration({PivraSettings::IsChildDirected()});
    Rz::Ref<Pivra_AdMob> self(this);
    // The adapter may be destroyed before the SDK answers, and again before the posted main-thread
    // step runs, so both callbacks look it up anew instead of sharing one pointer.
    Gma::MobileAds::Initialize([self](const Gma::InitializationStatus&) {
        auto* a = self.Get();
        if (!a) return;
        PivraLog::Info("AdMob: Initialization complete.");
        a->OnNetworkInitializeSuccess.Raise();
        Gma::MobileAds::RunOnMainThread([self] {
            if (auto* b = self.Get()) b->SetMRECPosition();
        });
    });
}

void Pivra_AdMob::SetTestIds() {
    if (!adUnits) return;
    const Gma::SampleAdUnits* sample = nullptr;
    // On a platform without a case here the configured ids stay in use, even in test mode.
    switch (PivraSettings::GetPlatform()) {
        case Platforms::Apple:
            sample = &Gma::IosSampleAdUnits();
            break;
        case Platforms::Google:
            sample = &Gma::AndroidSampleAdUnits();
            break;
        default:
            return;
    }
    adUnits->BannerId = sample->banner;
    adUnits->AppOpenId = sample->appOpen;
    adUnits->InterstitialId = sample->interstitial;
    adUnits->RewardedId = sample->rewarded;
    // The MREC borrows the sample banner id. Its format comes from the MediumRectangle size given
    // to the view in RequestMRECBanner, not from the id.
    adUnits->MrecId = sample->banner;
}

void Pivra_AdMob::SetMRECPosition() {
    int value = static_cast<int>(PivraSettings::GetMRECPosition());
    // The setting counts from 1 and AdPosition from 0, so 1 becomes 0 and 7 becomes 6. The range
    // check keeps the cast within 0 to 6; a setting of 0 or 8 takes the fallback below.
    if (value >= 1 && value <= 7) {
        mrecPosition = static_cast<AdPosition>(value - 1);
    } else {
        PivraLog::Warning("AdMob: MREC Position not set. Defaulting to Bottom.");
        mrecPosition = AdPosition::BottomLeft;
    }
}

// Reads the setting on every call, so a changed position takes effect with the next RequestBanner.
// A value other than BOTTOM gives the top.
Pivra_AdMob::AdPosition Pivra_AdMob::BannerPosition() const {
    return PivraSettings::GetBannerPosition() == VornikGames::Pivra::BannerPositions::BOTTOM
               ? AdPosition::Bottom
               : AdPosition::Top;
}

// ------------------------------------------------------------------------------- app-open

bool Pivra_AdMob::IsAppOpenAvailable() const {
    // An ad must be loaded, still showable according to the SDK, and younger than the timeout. The
    // comparison is strict: with the default of 3600 seconds, an ad loaded at 10:00:00 is still
    // available at 10:59:59 but not at 11:00:00. Now can be replaced, and goes back to the system
    // clock when the engine is reset.
    return appOpenAd && appOpenAd->CanShowAd() && Now() < appOpenExpireTime;
}

void Pivra_AdMob::RequestAppOpen() {
    if (isAppOpenRequestInQueue) {
        PivraLog::Warning("AdMob: Cannot show App Open ad, another request is already in queue.");
        return;
    }
    // Set before the load starts, so a second call is refused until the answer clears it. Both
    // outcomes have to clear it, or no further app-open ad could be requested.
    isAppOpenRequestInQueue = true;
    // The old ad goes before the new one arrives, so IsAppOpenAvailable is false for the whole
    // length of the load.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    PivraLog::Info("AdMob: Requesting App Open ad.");
    Rz::Ref<Pivra_AdMob> self(this);
    std::string unit = adUnits ? adUnits->AppOpenId : std::string();
    // The answer touches flags and events that have no lock, which is why it passes through
    // Marshal instead of running directly on the SDK's thread.
    Gma::FullScreenAd::Load(
        Gma::FullScreenKind::AppOpen, unit, {},
        Rz::MainThread::Marshal(
            [self](std::shared_ptr<Gma::FullScreenAd> ad, std::optional<Gma::AdError> error) {
                auto* a = self.Get();
                if (!a) return;
                // An ad that comes together with an error counts as a failure and is not stored.
                if (ad && !error) {
                    PivraLog::Info("AdMob: App open ad loaded.");
                    // The flag, the ad and its expiry are set before the event is raised, so a
                    // listener already sees the finished state and may check IsAppOpenAvailable.
                    a->isAppOpenRequestInQueue = false;
                    a->appOpenAd = ad;
                    a->appOpenExpireTime = Now() + a->APPOPEN_TIMEOUT;
                    a->OnAppOpenLoadSuccessEvent.Raise();
                    // The callback's own shared pointer keeps the ad alive here, even if a
                    // listener of the event above has replaced the stored one.
                    a->HookAppOpenEvents(*ad);
                    return;
                }
                if (error)
                    PivraLog::Warning("App open ad failed to load an ad with error: " +
                                      error->ToString());
                else
                    PivraLog::Warning(
                        "AdMob: Unexpected error: App open ad load event fired "
                        "with  null ad and null error.");
                // Cleared before the event, so a listener may request again at once without being
                // refused.
                a->isAppOpenRequestInQueue = false;
                a->OnAppOpenLoadFailedEvent.Raise();
            }));
}

void Pivra_AdMob::ShowAppOpen() {
    // The setting is tested at show time as well as availability, so an ad loaded earlier is held
    // back once advertisements are switched off.
    if (!PivraSettings::IsAdvertisementsEnabled()) {
        PivraLog::Info("AdMob: Cannot show App Open ad. " + AdsState());
        return;
    }
    if (!IsAppOpenAvailable()) {
        PivraLog::Warning("AdMob: App Open ad is not available.");
        return;
    }
    // Announces the attempt only. Whether the ad reached the screen is told later by
    // OnAppOpenOpenedEvent or OnAppOpenShowFailedEvent.
    OnAppOpenShowEvent.Raise();
    appOpenAd->Show();
}

// Paid, impression and click handlers only write to the log and need no adapter, so they capture
// nothing. Opened and closed raise adapter events and therefore go through Guard.
void Pivra_AdMob::HookAppOpenEvents(Gma::FullScreenAd& ad) {
    Rz::MainThread::AddOnMain(ad.OnAdPaid, [](const Gma::AdValue& v) {
        PivraLog::Info(PaidLine("AdMob: App open ad received a paid event.", v));
    });
    Rz::MainThread::AddOnMain(ad.OnAdImpressionRecorded,
                              [] { PivraLog::Info("AdMob: App open ad recorded an impression."); });
    Rz::MainThread::AddOnMain(ad.OnAdClicked,
                              [] { PivraLog::Info("AdMob: App open ad recorded a click."); });
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentOpened, Guard([](Pivra_AdMob& a) {
                                  PivraLog::Info("AdMob: App open ad opened.");
                                  a.OnAppOpenOpenedEvent.Raise();
                              }));
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentClosed, Guard([](Pivra_AdMob& a) {
                                  PivraLog::Info("AdMob: App open ad closed.");
                                  a.OnAppOpenClosedEvent.Raise();
                              }));
    Rz::Ref<Pivra_AdMob> self(this);
    // The error is logged even when the adapter is already gone; only the event depends on it.
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentFailed, [self](const Gma::AdError& e) {
        PivraLog::Warning("AdMob: App open ad failed to open full screen content with error: " +
                          e.message);
        if (auto* a = self.Get()) a->OnAppOpenShowFailedEvent.Raise();
    });
}

// ------------------------------------------------------------------------------- MREC

void Pivra_AdMob::RequestMRECBanner() {
    // One log line covers both reasons for refusal and prints both values, so the log shows which
    // of them applied.
    if (!PivraSettings::IsAdvertisementsEnabled() || isMRECRequestInQueue) {
        PivraLog::Info("AdMob: Cannot show MREC ad. " + AdsState() +
                       ", request in queue: " + PivraLog::Bool(isMRECRequestInQueue));
        return;
    }
    if (!adUnits || adUnits->MrecId.empty()) {
        PivraLog::Warning("Cannot show AdMob MREC ad: AdUnit is empty");
        return;
    }
    // Set only after the checks above have passed, because a refused request starts no load and so
    // gets no answer that would clear the flag.
    isMRECRequestInQueue = true;
    if (mrecBannerAd) {
        mrecBannerAd->Destroy();
        mrecBannerAd.reset();
    }
    PivraLog::Info("AdMob: Requesting MREC Banner Ad");
    // The position is handed over when the view is built, so a later change of mrecPosition shows
    // up with the next request. Until SetMRECPosition has run, the default from the class applies.
    mrecBannerAd = std::make_unique<Gma::BannerView>(adUnits->MrecId,
                                                     Gma::AdSize::MediumRectangle(), mrecPosition);
    // The handlers are attached before LoadAd, so that even an immediate answer finds them.
    HookMrecEvents(*mrecBannerAd);
    mrecBannerAd->LoadAd({});
}

void Pivra_AdMob::HookMrecEvents(Gma::BannerView& view) {
    Rz::MainThread::AddOnMain(
        view.OnBannerAdLoaded, Guard([](Pivra_AdMob& a) {
            // Reads the view through the adapter and tests it, because it may have been destroyed
            // between the SDK's event and this handler.
            std::string response = a.mrecBannerAd ? a.mrecBannerAd->ResponseInfo() : std::string();
            PivraLog::Info(std::string(prefix) +
                           "MREC Banner view loaded an ad with response : " + response);
            a.isMRECRequestInQueue = false;
            // A loaded banner view appears without a call to Show, so the load itself marks the
            // MREC as showing and raises the show event, here ahead of the load-success event.
            a.isMRECAdShowing = true;
            a.OnMRECBannerShowEvent.Raise();
            a.OnMRECBannerLoadSuccessEvent.Raise();
        }));
    Rz::Ref<Pivra_AdMob> self(this);
    // A failed load keeps the view object, so IsMRECBannerAvailable still returns true afterwards;
    // that method tells whether a view exists, not whether it holds an ad.
    Rz::MainThread::AddOnMain(view.OnBannerAdLoadFailed, [self](const Gma::AdError& e) {
        auto* a = self.Get();
        if (!a) return;
        PivraLog::Warning("AdMob: MREC Banner ad failed to load with error: " + e.message);
        a->isMRECRequestInQueue = false;
        a->isMRECAdShowing = false;
        a->OnMRECBannerLoadFailedEvent.Raise();
    });
    Rz::MainThread::AddOnMain(view.OnAdPaid, [](const Gma::AdValue& v) {
        PivraLog::Info(PaidLine("AdMob: MREC Banner ad received a paid event.", v));
    });
    Rz::MainThread::AddOnMain(view.OnAdImpressionRecorded, [] {
        PivraLog::Info("AdMob: MREC Banner view recorded an impression.");
    });
    Rz::MainThread::AddOnMain(view.OnAdClicked, Guard([](Pivra_AdMob& a) {
                                  PivraLog::Info("AdMob: MREC Banner view was clicked.");
                                  a.OnMRECBannerClickedEvent.Raise();
                              }));
    Rz::MainThread::AddOnMain(view.OnAdFullScreenContentOpened, [] {
        PivraLog::Info("AdMob: MREC Banner view full screen content opened.");
    });
    Rz::MainThread::AddOnMain(view.OnAdFullScreenContentClosed, [] {
        PivraLog::Info("AdMob: MREC Banner view full screen content closed.");
    });
}

void Pivra_AdMob::ShowMRECBanner() {
    // Without a view this becomes a request. The show event then comes from the load handler once
    // an ad has arrived, and may not come at all if the request is refused or fails.
    if (!mrecBannerAd) {
        RequestMRECBanner();
        return;
    }
    PivraLog::Info("Showing AdMob MREC Banner Ad.");
    OnMRECBannerShowEvent.Raise();
    mrecBannerAd->Show();
    isMRECAdShowing = true;
}

// Keeps the view, so ShowMRECBanner can bring it back without a new load. DestroyMRECBanner is the
// call that gives it up.
void Pivra_AdMob::HideMRECBanner() {
    if (!mrecBannerAd) return;
    isMRECAdShowing = false;
    PivraLog::Info("Hiding AdMob MREC Banner Ad.");
    OnMRECBannerHideEvent.Raise();
    mrecBannerAd->Hide();
}

void Pivra_AdMob::DestroyMRECBanner() {
    if (!mrecBannerAd) return;
    PivraLog::Info("Destroying AdMob MREC Banner Ad.");
    mrecBannerAd->Destroy();
    OnMRECBannerDestroyEvent.Raise();
    // A load may still be pending when its view is destroyed, and its answer may then not come.
    // Clearing the flag here keeps the next request from being refused.
    isMRECRequestInQueue = false;
    isMRECAdShowing = false;
    mrecBannerAd.reset();
}

// ------------------------------------------------------------------------------- banner

void Pivra_AdMob::RequestBanner() {
    if (!PivraSettings::IsAdvertisementsEnabled() || isBannerRequestInQueue) {
        PivraLog::Info("AdMob: Cannot show banner ad. " + AdsState() +
                       ", request in queue: " + PivraLog::Bool(isBannerRequestInQueue));
        return;
    }
    if (!adUnits || adUnits->BannerId.empty()) {
        PivraLog::Warning("Cannot show AdMob banner ad: AdUnit is empty");
        return;
    }
    // Follows the same order as the MREC request: flag, old view, new view, handlers, load. The
    // flag is cleared by either load answer or by DestroyBanner.
    isBannerRequestInQueue = true;
    if (bannerAd) {
        bannerAd->Destroy();
        bannerAd.reset();
    }
    PivraLog::Info("AdMob: Requesting Banner Ad");
    bannerAd = std::make_unique<Gma::BannerView>(
        adUnits->BannerId, Gma::AdSize::AnchoredAdaptive(320), BannerPosition());
    HookBannerEvents(*bannerAd);
    bannerAd->LoadAd({});
}

void Pivra_AdMob::HookBannerEvents(Gma::BannerView& view) {
    Rz::MainThread::AddOnMain(
        view.OnBannerAdLoaded, Guard([](Pivra_AdMob& a) {
            std::string response = a.bannerAd ? a.bannerAd->ResponseInfo() : std::string();
            PivraLog::Info(std::string(prefix) +
                           "Banner view loaded an ad with response : " + response);
            a.isBannerRequestInQueue = false;
            a.isBannerAdShowing = true;
            // Listeners hear of the load first and of the showing second, the reverse of the MREC
            // order. Code that handles both formats should not rely on one sequence.
            a.OnBannerLoadSuccessEvent.Raise();
            a.OnBannerShowEvent.Raise();
        }));
    Rz::Ref<Pivra_AdMob> self(this);
    Rz::MainThread::AddOnMain(view.OnBannerAdLoadFailed, [self](const Gma::AdError& e) {
        auto* a = self.Get();
        if (!a) return;
        PivraLog::Warning("AdMob: Banner ad failed to load with error: " + e.message);
        a->isBannerRequestInQueue = false;
        a->isBannerAdShowing = false;
        a->OnBannerLoadFailedEvent.Raise();
    });
    Rz::MainThread::AddOnMain(view.OnAdPaid, [](const Gma::AdValue& v) {
        PivraLog::Info(PaidLine("AdMob: Banner ad received a paid event.", v));
    });
    Rz::MainThread::AddOnMain(view.OnAdImpressionRecorded,
                              [] { PivraLog::Info("AdMob: Banner view recorded an impression."); });
    Rz::MainThread::AddOnMain(view.OnAdClicked,
                              [] { PivraLog::Info("AdMob: Banner view was clicked."); });
    Rz::MainThread::AddOnMain(view.OnAdFullScreenContentOpened, [] {
        PivraLog::Info("AdMob: Banner view full screen content opened.");
    });
    Rz::MainThread::AddOnMain(view.OnAdFullScreenContentClosed, [] {
        PivraLog::Info("AdMob: Banner view full screen content closed.");
    });
}

void Pivra_AdMob::ShowBanner() {
    if (!bannerAd) {
        RequestBanner();
        return;
    }
    PivraLog::Info("Showing AdMob Banner Ad.");
    OnBannerShowEvent.Raise();
    bannerAd->Show();
    isBannerAdShowing = true;
}

void Pivra_AdMob::HideBanner() {
    // Cleared before the view is tested, so the flag ends up false even when there is no banner.
    isBannerAdShowing = false;
    if (!bannerAd) return;
    PivraLog::Info("Hiding AdMob Banner Ad.");
    OnBannerHideEvent.Raise();
    bannerAd->Hide();
}

void Pivra_AdMob::DestroyBanner() {
    isBannerAdShowing = false;
    if (!bannerAd) return;
    PivraLog::Info("Destroying AdMob Banner Ad.");
    bannerAd->Destroy();
    // The view is released before the event is raised, so listeners already find IsBannerAvailable
    // false.
    bannerAd.reset();
    OnBannerDestroyEvent.Raise();
    isBannerRequestInQueue = false;
}

// ------------------------------------------------------------------------------- interstitial

void Pivra_AdMob::RequestInterstitial() {
    if (!PivraSettings::IsAdvertisementsEnabled() || isInterstitialRequestInQueue) {
        PivraLog::Info("AdMob: Cannot request Interstitial ad. " + AdsState() +
                       ", request in queue: " + PivraLog::Bool(isInterstitialRequestInQueue));
        return;
    }
    if (!adUnits || adUnits->InterstitialId.empty()) {
        PivraLog::Warning("Cannot show AdMob Interstitial ad: AdUnit is empty");
        return;
    }
    // The slot is static because the load callback keeps a reference to it and may run long after
    // this method has returned. It holds member pointers rather than addresses within one object,
    // so a single slot serves every instance.
    static const FullScreenSlot slot{Gma::FullScreenKind::Interstitial,
                                     "Interstitial",
                                     &Pivra_AdMob::interstitialAd,
                                     &Pivra_AdMob::isInterstitialRequestInQueue,
                                     &Pivra_AdMob::OnInterstitialLoadSuccessEvent,
                                     &Pivra_AdMob::OnInterstitialLoadFailedEvent,
                                     &Pivra_AdMob::HookInterstitialEvents,
                                     true};
    LoadFullScreen(slot, adUnits->InterstitialId);
}

// Performs the shared load; the callers have already checked the ad unit and the in-queue flag.
// Each slot.x pointer is applied to the adapter to reach the field or method of the format, so for
// the interstitial slot.ad means interstitialAd.
void Pivra_AdMob::LoadFullScreen(const FullScreenSlot& slot, const std::string& adUnit) {
    this->*slot.inQueue = true;
    // old is a reference to the adapter's own field, so the reset empties the slot itself and the
    // format is unavailable until the answer arrives.
    if (auto& old = this->*slot.ad) {
        old->Destroy();
        old.reset();
    }
    PivraLog::Info(std::string("AdMob: Requesting ") + slot.name + " Ad");
    Rz::Ref<Pivra_AdMob> self(this);
    Gma::FullScreenAd::Load(
        slot.kind, adUnit, {},
        Rz::MainThread::Marshal([self, &slot](std::shared_ptr<Gma::FullScreenAd> ad,
                                              std::optional<Gma::AdError> error) {
            auto* a = self.Get();
            if (!a) return;
            const std::string name = slot.name;
            // Cleared ahead of both outcomes, so listeners of either event may start another
            // request.
            a->*slot.inQueue = false;
            if (ad && !error) {
                PivraLog::Info(std::string(prefix) + name +
                               " ad loaded with response : " + ad->ResponseInfo());
                // Stored before the loaded event, so that listeners can find the ad. The handlers
                // are attached after that event, through the callback's own pointer.
                a->*slot.ad = ad;
                (a->*slot.loaded).Raise();
                (a->*slot.hook)(*ad);
                return;
            }
            if (error)
                PivraLog::Warning("AdMob: " + name + " ad failed to load an ad with error : " +
                                  (slot.errorWithCode ? error->ToString() : error->message));
            else
                PivraLog::Warning("AdMob: Unexpected error: " + name +
                                  " load event fired with null ad and null error.");
            (a->*slot.failed).Raise();
        }));
}

bool Pivra_AdMob::IsInterstitialAvailable() const {
    // There is no expiry time for this format; the SDK's CanShowAd decides alone.
    return interstitialAd && interstitialAd->CanShowAd();
}

void Pivra_AdMob::ShowInterstitial() {
    PivraLog::Info("AdMob: Showing Interstitial Ad.");
    // Reports the attempt, ahead of the SDK call. OnInterstitialOpenedEvent is the sign that the
    // content has opened.
    OnInterstitialShowEvent.Raise();
    if (interstitialAd) interstitialAd->Show();
}

void Pivra_AdMob::HookInterstitialEvents(Gma::FullScreenAd& ad) {
    Rz::MainThread::AddOnMain(ad.OnAdPaid, [](const Gma::AdValue& v) {
        PivraLog::Info(FullScreenPaidLine("Interstitial", v));
    });
    Rz::MainThread::AddOnMain(ad.OnAdImpressionRecorded, [] {
        PivraLog::Info("AdMob: Interstitial ad recorded an impression.");
    });
    Rz::MainThread::AddOnMain(ad.OnAdClicked,
                              [] { PivraLog::Info("AdMob: Interstitial ad was clicked."); });
    Rz::MainThread::AddOnMain(
        ad.OnAdFullScreenContentOpened, Guard([](Pivra_AdMob& a) {
            PivraLog::Info("AdMob: Interstitial ad full screen content opened.");
            a.OnInterstitialOpenedEvent.Raise();
        }));
    // Closing leaves the used ad in its slot; the next load destroys it.
    Rz::MainThread::AddOnMain(
        ad.OnAdFullScreenContentClosed, Guard([](Pivra_AdMob& a) {
            PivraLog::Info("AdMob: Interstitial ad full screen content closed.");
            a.OnInterstitialCloseEvent.Raise();
        }));
    Rz::Ref<Pivra_AdMob> self(this);
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentFailed, [self](const Gma::AdError& e) {
        auto* a = self.Get();
        if (!a) return;
        // An ad that could not be shown is dropped before the event is raised, so listeners find
        // the slot empty and can request a replacement.
        if (a->interstitialAd) a->interstitialAd->Destroy();
        a->interstitialAd.reset();
        PivraLog::Info(
            std::string(prefix) +
            "Interstitial ad failed to open full screen content with error : " + e.message);
        a->OnInterstitialShowFailedEvent.Raise();
    });
}

// ------------------------------------------------------------------------------- rewarded

void Pivra_AdMob::RequestRewarded() {
    // Unlike RequestInterstitial, this does not test IsAdvertisementsEnabled, so a rewarded ad can
    // be loaded while advertisements are switched off.
    if (!adUnits || adUnits->RewardedId.empty()) {
        PivraLog::Warning("Cannot show AdMob Rewarded ad: AdUnit is empty");
        return;
    }
    if (isrewardedRequestInQueue) {
        PivraLog::Info("AdMob: Cannot show Rewarded ad, another request is already in queue.");
        return;
    }
    // Static for the same reason as the interstitial slot. The final false makes a failed load log
    // the error's message alone instead of its full text.
    static const FullScreenSlot slot{Gma::FullScreenKind::Rewarded,
                                     "Rewarded",
                                     &Pivra_AdMob::rewardedAd,
                                     &Pivra_AdMob::isrewardedRequestInQueue,
                                     &Pivra_AdMob::OnRewardedLoadSuccessEvent,
                                     &Pivra_AdMob::OnRewardedLoadFailedEvent,
                                     &Pivra_AdMob::HookRewardedEvents,
                                     false};
    LoadFullScreen(slot, adUnits->RewardedId);
}

bool Pivra_AdMob::IsRewardedAvailable() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

void Pivra_AdMob::ShowRewarded() {
    PivraLog::Info("AdMob: Showing Rewarded Ad.");
    OnRewardedShowEvent.Raise();
    if (!rewardedAd) return;
    // The reward comes through this callback, separate from the close event. A player who leaves
    // early can therefore cause OnRewardedCloseEvent without OnRewardedCompleteEvent, so a reward
    // should hang on the latter.
    rewardedAd->Show(Rz::MainThread::Marshal([self = Rz::Ref<Pivra_AdMob>(this)](
                                                 const Gma::Reward& reward) {
        auto* a = self.Get();
        if (!a) return;
        char amount[32];
        // The %g format drops trailing zeros: 10.0 is logged as 10 and 2.5 as 2.5. With its six
        // significant digits the text fits well within the buffer.
        std::snprintf(amount, sizeof amount, "%g", reward.amount);
        PivraLog::Info(std::string("Rewarded ad granted a reward: ") + amount + " " + reward.type);
        a->OnRewardedCompleteEvent.Raise();
    }));
}

void Pivra_AdMob::HookRewardedEvents(Gma::FullScreenAd& ad) {
    Rz::MainThread::AddOnMain(ad.OnAdPaid, [](const Gma::AdValue& v) {
        PivraLog::Info(FullScreenPaidLine("Rewarded", v));
    });
    Rz::MainThread::AddOnMain(ad.OnAdImpressionRecorded,
                              [] { PivraLog::Info("AdMob: Rewarded ad recorded an impression."); });
    Rz::MainThread::AddOnMain(ad.OnAdClicked,
                              [] { PivraLog::Info("AdMob: Rewarded ad was clicked."); });
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentOpened, Guard([](Pivra_AdMob& a) {
                                  PivraLog::Info("AdMob: Rewarded ad full screen content opened.");
                                  a.OnRewardedOpenedEvent.Raise();
                              }));
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentClosed, Guard([](Pivra_AdMob& a) {
                                  PivraLog::Info("AdMob: Rewarded ad full screen content closed.");
                                  a.OnRewardedCloseEvent.Raise();
                              }));
    Rz::Ref<Pivra_AdMob> self(this);
    Rz::MainThread::AddOnMain(ad.OnAdFullScreenContentFailed, [self](const Gma::AdError& e) {
        auto* a = self.Get();
        if (!a) return;
        // Same order as for the interstitial: the ad is dropped first, then listeners are told.
        if (a->rewardedAd) a->rewardedAd->Destroy();
        a->rewardedAd.reset();
        PivraLog::Info(std::string(prefix) +
                       "Rewarded ad failed to open full screen content with error : " + e.message);
        a->OnRewardedShowFailedEvent.Raise();
    });
}

// ------------------------------------------------------------------------------- app state

void Pivra_AdMob::OnAppStateChanged(AppState state) {
    PivraLog::Info(std::string("App State changed to : ") +
                   (state == AppState::Background ? "Background" : "Foreground"));
    // The state travels as a plain number, 0 for background and 1 for foreground, so the enum
    // values must stay in step with what Pivra expects. Without an instance the change is only
    // logged.
    if (auto* p = Pivra::Instance()) p->OnAppStateChange(static_cast<int>(state));
}

// Releases the two banner views without raising their destroy events. The full-screen ads are
// shared pointers and go with the adapter's members.
void Pivra_AdMob::OnDestroy() {
    mrecBannerAd.reset();
    bannerAd.reset();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine = Rz::RunState::ResetWithEngine(
    [] { Pivra_AdMob::Now = [] { return Pivra_AdMob::Clock::now(); }; });
}  // namespace
