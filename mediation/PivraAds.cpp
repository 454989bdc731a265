// Pivra's ad operations: the network priority walk with its retries for app-open,
// interstitial and rewarded ads, the background-ads pause and the cross-promotion pass-through.

#include "mediation/Pivra.h"
#include "mediation/PivraCrossPromoNetwork.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/GameObject.h"

using VornikGames::Shared::PlacementNames;

bool Pivra::AdsGate(const char* what) const {
    if (PivraSettings::IsAdvertisementsEnabled()) return true;
    PivraLog::Info(std::string(what) +
                   " Ads enabled: " + PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled()));
    return false;
}

void Pivra::Miss(int& retryAttempt, Rz::Routine (Pivra::*delayed)(float)) {
    retryAttempt += 1;
    StartCoroutine((this->*delayed)(RetryDelay(retryAttempt)));
}

void Pivra::RequestAds() {
    if (!firstStart) return;
    firstStart = false;
    RequestBanner(0);
    RequestMRECBanner(0);
    RequestInterstitial(0);
    RequestRewarded(0);
}

// ------------------------------------------------------------------------------- app-open

void Pivra::RequestAppOpen(int priorityIndex) {
    if (!AdsGate("App Open ads cannot be requested.")) {
        RequestAds();
        return;
    }
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(appOpenRetryAttempt, &Pivra::RequestAppOpenDelayed);
        return;
    }
    OnAppOpenLoadSuccessEvent.Clear();
    if (!appOpenShownAtfirstStart) {
        if (PivraSettings::IsPlacementEnabled(PlacementNames::AppOpen))
            OnAppOpenLoadSuccessEvent.Add(Guard([](Pivra& p) { p.FirstStartAppOpenLoaded(); }));
        else
            RequestAds();
    }
    const std::string name = Name(*network);
    appOpenPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting app open for network: " + name);
    if (*network == Networks::MEDIATION) {
        PivraLog::Info(name + " App Open Ad Support not available!");
        RequestAppOpen(priorityIndex + 1);
    } else if (*network == Networks::ADMOB) {
        Pivra_AdMob* admob = _AdMob.Get();
        if (!admob) return;
        admob->OnAppOpenShowEvent.Clear();
        admob->OnAppOpenLoadSuccessEvent.Clear();
        admob->OnAppOpenLoadFailedEvent.Clear();
        admob->OnAppOpenShowEvent.Add([name] {
            PivraLog::Info(name + " App Open Ad Displayed !");
            OnAppOpenShowEvent.Raise();
        });
        admob->OnAppOpenLoadSuccessEvent.Add(Guard([name](Pivra& p) {
            PivraLog::Info(name + " App Open Ad Loaded !");
            p.appOpenRetryAttempt = 0;
            OnAppOpenLoadSuccessEvent.Raise();
        }));
        admob->OnAppOpenLoadFailedEvent.Add(Guard([name, priorityIndex](Pivra& p) {
            PivraLog::Info(name + " App Open Ad Failed to load !");
            OnAppOpenLoadFailedEvent.Raise();
            p.RequestAppOpen(priorityIndex + 1);
        }));
        admob->RequestAppOpen();
    } else {
        PivraLog::Warning("Invalid network value (" + name + ") for App Open ad.");
    }
}

void Pivra::FirstStartAppOpenLoaded() {
    // A scene change while the ad was loading ended the first-start chance: keep it for later.
    if (appOpenShownAtfirstStart) return;
    appOpenShownAtfirstStart = true;
    ToggleAppOpenLoader(true);
    ShowAppOpen(0, false);
}

void Pivra::ShowAppOpen(int priorityIndex, bool checkAds) {
    if (!PivraSettings::IsAdvertisementsEnabled() || pauseBackgroundAds) {
        ToggleAppOpenLoader(false);
        RequestAds();
        PivraLog::Info(std::string("App Open ad cannot be shown. Ads enabled: ") +
                       PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled()) +
                       ", background ads paused: " + PivraLog::Bool(pauseBackgroundAds));
        return;
    }
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        StartCoroutine(RequestAppOpenDelayed(5.f));
        ToggleAppOpenLoader(false);
        PivraLog::Info("App Open Ad Failed to show: No Fill !");
        AppOpenEvent("fail", "background");
        return;
    }
    OnAppOpenClosedEvent.Clear();
    const std::string name = Name(*network);
    if (*network == Networks::MEDIATION) {
        PivraLog::Info(name + " App Open Ad Support not available!");
        ShowAppOpen(priorityIndex + 1, checkAds);
    } else if (*network == Networks::ADMOB) {
        if (IsAppOpenAvailable(priorityIndex)) {
            Pivra_AdMob* admob = _AdMob.Get();
            admob->OnAppOpenClosedEvent.Clear();
            admob->OnAppOpenClosedEvent.Add(Guard([name](Pivra& p) {
                p.ToggleAppOpenLoader(false);
                p.StartCoroutine(p.ResumeAdsRoutine());
                PivraLog::Info(name + " App Open Ad Closed !");
                p.RequestAppOpen(p.appOpenPriorityIndex);
                OnAppOpenClosedEvent.Raise();
            }));
            if (checkAds && IsMRECBannerShowing()) {
                HideMRECBanner();
                admob->OnAppOpenClosedEvent.Add(Guard([](Pivra& p) { p.ShowMRECBanner(0); }));
            }
            if (checkAds && IsBannerShowing()) {
                HideBanner();
                admob->OnAppOpenClosedEvent.Add(Guard([](Pivra& p) { p.ShowBanner(0); }));
            }
            ToggleAppOpenLoader(true);
            admob->ShowAppOpen();
            pauseBackgroundAds = true;
            AppOpenEvent("show", "background");
            PivraLog::Info("Showing App Open for network: " + name);
        } else {
            PivraLog::Warning("Cannot show " + name + " App Open ad.");
            ShowAppOpen(priorityIndex + 1, checkAds);
        }
    } else {
        PivraLog::Warning("Invalid network value (" + name + ") for App Open ad.");
    }
    if (firstStart) {
        OnAppOpenClosedEvent.Add(Guard([](Pivra& p) {
            p.appOpenShownAtfirstStart = true;
            p.RequestAds();
        }));
    }
}

bool Pivra::IsAppOpenAvailable(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) return false;
    PivraLog::Info("Checking availability of App Open for network: " + Name(*network));
    if (*network == Networks::MEDIATION) return false;
    if (*network == Networks::ADMOB) return _AdMob ? _AdMob->IsAppOpenAvailable() : false;
    PivraLog::Warning("Invalid network value (" + Name(*network) + ") for app open ad.");
    return false;
}

void Pivra::ToggleAppOpenLoader(bool state) {
    PivraLog::Info(std::string("Toggling App Open Loader: ") + PivraLog::Bool(state));
    if (auto* loader = appOpenLoader.Get()) loader->SetActive(state);
}

// ------------------------------------------------------------------------------- interstitial

void Pivra::RequestInterstitial(int priorityIndex) {
    if (!AdsGate("Interstitial ads cannot be requested.")) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(interstitialRetryAttempt, &Pivra::RequestInterstitialDelayed);
        return;
    }
    const std::string name = Name(*network);
    interstitialPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting interstitial for network: " + name);

    auto hook = [&](Rz::Event<>& shown, Rz::Event<>& loaded, Rz::Event<>& failed) {
        shown.Clear();
        loaded.Clear();
        failed.Clear();
        shown.Add([name] {
            PivraLog::Info(name + " Interstitial Ad Displayed !");
            OnInterstitialAdShownEvent.Raise();
        });
        loaded.Add(Guard([name](Pivra& p) {
            PivraLog::Info(name + " Interstitial Ad Loaded !");
            p.interstitialRetryAttempt = 0;
            OnInterstitialAdLoadSuccessEvent.Raise();
        }));
        failed.Add(Guard([name, priorityIndex](Pivra& p) {
            PivraLog::Info(name + " Interstitial Ad Failed to load !");
            OnInterstitialAdLoadFailedEvent.Raise();
            p.RequestInterstitial(priorityIndex + 1);
        }));
    };
    if (*network == Networks::MEDIATION) {
        Pivra_IronSource* is = _IronSource.Get();
        if (!is) return;
        hook(is->OnInterstitialShowEvent, is->OnInterstitialLoadSuccessEvent,
             is->OnInterstitialLoadFailedEvent);
        is->RequestInterstitial();
    } else if (*network == Networks::ADMOB) {
        Pivra_AdMob* admob = _AdMob.Get();
        if (!admob) return;
        hook(admob->OnInterstitialShowEvent, admob->OnInterstitialLoadSuccessEvent,
             admob->OnInterstitialLoadFailedEvent);
        admob->RequestInterstitial();
    } else {
        PivraLog::Warning("Invalid network value (" + name + ") for Interstitial ad.");
    }
}

bool Pivra::IsInterstitialAvailable(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) return false;
    PivraLog::Info("Checking availability of interstitial for network: " + Name(*network));
    if (*network == Networks::MEDIATION) {
        Pivra_IronSource* is = _IronSource.Get();
        if (!is) return false;
        if (is->isInterstitialAvailable) return true;
        is->RequestInterstitial();
        return false;
    }
    if (*network == Networks::ADMOB) {
        Pivra_AdMob* admob = _AdMob.Get();
        if (!admob) return false;
        if (admob->IsInterstitialAvailable()) return true;
        admob->RequestInterstitial();
        return false;
    }
    PivraLog::Warning("Invalid network value (" + Name(*network) + ") for interstitial ad.");
    return false;
}

void Pivra::ShowInterstitial(const std::string& placementName, int priorityIndex) {
    if (!AdsGate("Interstitial ads cannot be shown.")) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        StartCoroutine(RequestInterstitialDelayed(15.f));
        PivraLog::Info("Interstitial Ad Failed to show: No Fill !");
        InterstitialEvent("fail", placementName);
        return;
    }
    const std::string name = Name(*network);
    if (*network != Networks::MEDIATION && *network != Networks::ADMOB) {
        PivraLog::Warning("Invalid network value (" + name + ") for interstitial ad.");
        return;
    }
    if (!IsInterstitialAvailable(priorityIndex)) {
        PivraLog::Warning("Cannot show " + name + " interstitial ad.");
        ShowInterstitial(placementName, priorityIndex + 1);
        return;
    }
    Rz::Event<>& closed = *network == Networks::MEDIATION ? _IronSource->OnInterstitialCloseEvent
                                                          : _AdMob->OnInterstitialCloseEvent;
    closed.Clear();
    closed.Add(Guard([name](Pivra& p) {
        PivraLog::Info(name + " Interstitial Ad Closed !");
        p.StartCoroutine(p.ResumeAdsRoutine());
        p.RequestInterstitial(p.interstitialPriorityIndex);
        OnInterstitialAdClosedEvent.Raise();
    }));
    pauseBackgroundAds = true;
    if (*network == Networks::MEDIATION)
        _IronSource->ShowInterstitial();
    else
        _AdMob->ShowInterstitial();
    InterstitialEvent("show", placementName);
    PivraLog::Info("Showing Interstitial for network: " + name);
}

// ------------------------------------------------------------------------------- rewarded

void Pivra::RequestRewarded(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(rewardedRetryAttempt, &Pivra::RequestRewardedDelayed);
        return;
    }
    const std::string name = Name(*network);
    rewardedPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting rewarded for network: " + name);

    auto hook = [&](Rz::Event<>& opened, Rz::Event<>& loaded, Rz::Event<>& failed) {
        opened.Clear();
        loaded.Clear();
        failed.Clear();
        opened.Add([name] {
            PivraLog::Info(name + " rewarded Ad Displayed !");
            OnRewardedVideoOpenEvent.Raise();
        });
        loaded.Add(Guard([name](Pivra& p) {
            PivraLog::Info(name + " rewarded Ad Loaded !");
            p.rewardedRetryAttempt = 0;
            OnRewardedVideoLoadSuccessEvent.Raise();
        }));
        failed.Add(Guard([name, priorityIndex](Pivra& p) {
            PivraLog::Info(name + " rewarded Ad Failed to load !");
            OnRewardedVideoLoadFailedEvent.Raise();
            p.RequestRewarded(priorityIndex + 1);
        }));
    };
    if (*network == Networks::ADMOB) {
        Pivra_AdMob* admob = _AdMob.Get();
        if (!admob) return;
        hook(admob->OnRewardedShowEvent, admob->OnRewardedLoadSuccessEvent,
             admob->OnRewardedLoadFailedEvent);
        admob->RequestRewarded();
    } else if (*network == Networks::MEDIATION) {
        Pivra_IronSource* is = _IronSource.Get();
        if (!is) return;
        hook(is->OnRewardedShowEvent, is->OnRewardedLoadSuccessEvent,
             is->OnRewardedLoadFailedEvent);
        // LevelPlay loads rewarded videos by itself; only report one that is already there.
        if (is->IsRewardedAvailable()) OnRewardedVideoLoadSuccessEvent.Raise();
    } else {
        PivraLog::Warning("Invalid network value (" + name + ") for rewarded ad.");
    }
}

bool Pivra::IsRewardedVideoAvailable(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) return false;
    PivraLog::Info("Checking availability of rewarded for network: " + Name(*network));
    if (*network == Networks::MEDIATION)
        return _IronSource ? _IronSource->IsRewardedAvailable() : false;
    if (*network == Networks::ADMOB) return _AdMob ? _AdMob->IsRewardedAvailable() : false;
    PivraLog::Warning("Invalid network value (" + Name(*network) + ") for rewarded ad.");
    return false;
}

void Pivra::ShowRewardedVideo(const std::string& placementName, int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        StartCoroutine(RequestRewardedDelayed(15.f));
        PivraLog::Info("Rewarded Ad Failed to show: No Fill !");
        RewardedVideoEvent("fail", placementName);
        return;
    }
    const std::string name = Name(*network);
    if (*network != Networks::MEDIATION && *network != Networks::ADMOB) {
        PivraLog::Warning("Invalid network value (" + name + ") for rewarded ad.");
        return;
    }
    if (!IsRewardedVideoAvailable(priorityIndex)) {
        PivraLog::Warning("Cannot show " + name + " rewarded ad.");
        ShowRewardedVideo(placementName, priorityIndex + 1);
        return;
    }
    Rz::Event<>& earned = *network == Networks::MEDIATION ? _IronSource->OnRewardedCompleteEvent
                                                          : _AdMob->OnRewardedCompleteEvent;
    earned.Clear();
    earned.Add(Guard([name](Pivra& p) {
        PivraLog::Info(name + " Rewarded Ad complete !");
        p.StartCoroutine(p.ResumeAdsRoutine());
        p.RequestRewarded(p.rewardedPriorityIndex);
        OnRewardedVideoCompleteEvent.Raise();
    }));
    PivraLog::Info("Showing rewarded for network: " + name);
    pauseBackgroundAds = true;
    RewardedVideoEvent("show", placementName);
    if (*network == Networks::MEDIATION)
        _IronSource->ShowRewardedVideo();
    else
        _AdMob->ShowRewarded();
}

// ------------------------------------------------------------------------------- spotlight

bool Pivra::IsSpotlightAdAvailable() {
    PivraCrossPromoNetwork* cp = _VornikAds.Get();
    if (!cp) return false;
    if (cp->isSpotlightAdAvailable) return true;
    cp->RequestSpotlightAd();
    return false;
}

void Pivra::ShowSpotlightAd() {
    if (!AdsGate("Spotlight ads cannot be shown.")) return;
    PivraCrossPromoNetwork* cp = _VornikAds.Get();
    if (!cp) return;
    if (cp->isSpotlightAdAvailable)
        cp->ShowSpotlightAd();
    else
        cp->RequestSpotlightAd();
}

void Pivra::HideSpotlightAd() {
    if (auto* cp = _VornikAds.Get()) cp->HideSpotlightAd();
}

void Pivra::SpotlightAdLoaded() {
    OnSpotlightAdLoadSuccessEvent.Raise();
}
void Pivra::SpotlightAdShown() {
    OnSpotlightAdShownEvent.Raise();
}
void Pivra::SpotlightAdHidden() {
    OnSpotlightAdHideEvent.Raise();
}

// ------------------------------------------------------------------------------- pause

void Pivra::PauseBackgroundAds() {
    pauseBackgroundAds = true;
}

void Pivra::ResumeBackgroundAds() {
    StartCoroutine(ResumeAdsRoutine());
}

// ------------------------------------------------------------------------------- routines

Rz::Routine Pivra::RequestAppOpenDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    RequestAppOpen(0);
}

Rz::Routine Pivra::RequestBannerDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    RequestBanner(0);
}

Rz::Routine Pivra::RequestMRECBannerDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    RequestMRECBanner(0);
}

Rz::Routine Pivra::RequestInterstitialDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    RequestInterstitial(0);
}

Rz::Routine Pivra::RequestRewardedDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    RequestRewarded(0);
}

Rz::Routine Pivra::ShowAppOpenDelayed() {
    co_await Rz::Wait::SecondsRealtime(0.5f);
    ShowAppOpen(appOpenPriorityIndex, true);
}

Rz::Routine Pivra::ResumeAdsRoutine() {
    co_await Rz::Wait::SecondsRealtime(2.f);
    pauseBackgroundAds = false;
}
