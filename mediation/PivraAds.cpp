// Pivra's ad operations: the network priority walk with its retries for app-open,
// interstitial and rewarded ads, the background-ads pause and the cross-promotion pass-through.

#include "mediation/Pivra.h"
#include "mediation/PivraCrossPromoNetwork.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using VornikGames::Shared::PlacementNames;

// The test that request and show paths run first. On refusal it logs the caller's text plus the
// state of the switch and returns false, so the caller only has to return. RequestRewarded and
// ShowRewardedVideo do not consult it, so rewarded videos go on loading and showing while the
// switch is off.
bool Pivra::AdsGate(const char* what) const {
    if (PivraSettings::IsAdvertisementsEnabled()) return true;
    PivraLog::Info(std::string(what) +
                   " Ads enabled: " + PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled()));
    return false;
}

// Called when a walk has run past the last network in the priority list. The format's counter sets
// the length of the wait, and a successful load puts it back to 0. The first miss makes it 1 and
// waits 2 seconds, the second 4, and from the sixth on 64.
void Pivra::Miss(AdFormat format, int& retryAttempt, Rz::Routine (Pivra::*delayed)(float)) {
    WalkState& walk = WalkOf(format);
    walk.misses += 1;
    walk.lastError = "no network had an ad";
    // One retry chain per format: a miss while a retry is running joins it.
    if (walk.retryPending) return;
    // Counted after the pending check, so several misses during one wait lengthen the next delay
    // by a single step.
    retryAttempt += 1;
    ScheduleRequest(format, RetryDelay(retryAttempt), delayed);
}

// Shared by the miss path, with its growing delay, and the no-fill show paths, which ask for a
// fixed 15 seconds. If a retry is already waiting, the new delay is dropped and the earlier one
// stands. The flag set here is cleared by the delayed routine itself once its wait is over.
void Pivra::ScheduleRequest(AdFormat format, float delay, Rz::Routine (Pivra::*delayed)(float)) {
    WalkState& walk = WalkOf(format);
    if (walk.retryPending) return;
    walk.retryPending = true;
    walk.retryDelay = delay;
    walk.retryStartedAt = Rz::Time::GameTime();
    StartCoroutine((this->*delayed)(delay));
}

// Opens a load attempt and makes it the one whose answer counts. Raising the id retires the
// previous attempt: its watchdog and its callbacks still hold the old number and no longer match.
// Call it before the network's own request, so that an answer arriving during that call finds the
// attempt open.
int Pivra::BeginAttempt(AdFormat format, Networks network, int position) {
    WalkState& walk = WalkOf(format);
    walk.attempt += 1;
    walk.answered = false;
    walk.requestedAt = Rz::Time::RealTime();
    walk.position = position;
    walk.network = Name(network);
    StartCoroutine(LoadWatchdog(format, walk.attempt));
    return walk.attempt;
}

// Decides whether an answer may move the walk. Suppose attempt 7 times out and the walk starts
// attempt 8: a late failure of 7 is turned away because 7 is not 8, so the walk does not skip a
// network. Statistics are booked under the attempt's network, and an unfilled answer leaves an
// error text only if one is given.
bool Pivra::TakeAnswer(AdFormat format, int attempt, bool filled, const char* error) {
    WalkState& walk = WalkOf(format);
    if (attempt != walk.attempt || walk.answered) return false;
    walk.answered = true;
    NetworkStats& stats = walk.networks[walk.network];
    stats.loads += 1;
    if (filled) stats.fills += 1;
    if (!filled && error) {
        stats.lastError = error;
        walk.lastError = walk.network + ": " + error;
    }
    // Latency is taken from the request time stored by BeginAttempt, so this must run before
    // another attempt overwrites it. The oldest records then go until 10 remain.
    stats.recent.push_back({filled, static_cast<float>(Rz::Time::RealTime() - walk.requestedAt)});
    while (stats.recent.size() > 10)
        stats.recent.pop_front();
    return true;
}

// Turns a format value back into its request method, so that the watchdog can continue any
// format's walk with one call.
void Pivra::RequestAt(AdFormat format, int position) {
    switch (format) {
        case AdFormat::AppOpen:
            RequestAppOpen(position);
            break;
        case AdFormat::Banner:
            RequestBanner(position);
            break;
        case AdFormat::Mrec:
            RequestMRECBanner(position);
            break;
        case AdFormat::Interstitial:
            RequestInterstitial(position);
            break;
        case AdFormat::Rewarded:
            RequestRewarded(position);
            break;
    }
}

// Resets the flag with which the network class marks a request of this format as queued. The walk
// keeps its network by name, so the match is on names. For the mediation network just banner,
// interstitial and rewarded have a flag here; the other two formats fall through with no effect.
void Pivra::ClearLoadInProgress(AdFormat format, const std::string& network) {
    if (network == Name(Networks::ADMOB)) {
        Pivra_AdMob* a = _AdMob.Get();
        if (!a) return;
        switch (format) {
            case AdFormat::AppOpen:
                a->isAppOpenRequestInQueue = false;
                break;
            case AdFormat::Banner:
                a->isBannerRequestInQueue = false;
                break;
            case AdFormat::Mrec:
                a->isMRECRequestInQueue = false;
                break;
            case AdFormat::Interstitial:
                a->isInterstitialRequestInQueue = false;
                break;
            case AdFormat::Rewarded:
                a->isrewardedRequestInQueue = false;
                break;
        }
    } else if (network == Name(Networks::MEDIATION)) {
        Pivra_IronSource* is = _IronSource.Get();
        if (!is) return;
        if (format == AdFormat::Banner) is->isBannerRequestInQueue = false;
        if (format == AdFormat::Interstitial) is->isInterstitialRequestInQueue = false;
        if (format == AdFormat::Rewarded) is->isRewardedRequestInQueue = false;
    }
}

// One of these runs for each attempt. After the wait it ends quietly if the attempt was answered
// or a newer one has begun. Otherwise it acts as the missing failure callback: it books the
// failure, raises the format's load-failed event and moves the walk to the next network.
Rz::Routine Pivra::LoadWatchdog(AdFormat format, int attempt) {
    co_await Rz::Wait::SecondsRealtime(LoadTimeout);
    WalkState& walk = WalkOf(format);
    // The id test is needed as well as the answered flag: the flag belongs to the newest attempt,
    // so an old watchdog would otherwise time out a request that has just started.
    if (walk.attempt != attempt || walk.answered) co_return;
    // Closes the attempt before the walk moves on. If the network's own failure arrives
    // afterwards, TakeAnswer rejects it and the list is not walked twice.
    TakeAnswer(format, attempt, false, "no answer");
    walk.networks[walk.network].timeouts += 1;
    PivraLog::Warning(walk.network + " " + FormatName(format) + " load did not answer within " +
                      std::to_string(static_cast<int>(LoadTimeout)) + " s: counted as a failure.");
    ClearLoadInProgress(format, walk.network);
    switch (format) {
        case AdFormat::AppOpen:
            OnAppOpenLoadFailedEvent.Raise();
            break;
        case AdFormat::Banner:
            OnBannerAdLoadFailedEvent.Raise();
            break;
        case AdFormat::Mrec:
            OnMRECBannerAdLoadFailedEvent.Raise();
            break;
        case AdFormat::Interstitial:
            OnInterstitialAdLoadFailedEvent.Raise();
            break;
        case AdFormat::Rewarded:
            OnRewardedVideoLoadFailedEvent.Raise();
            break;
    }
    // A timeout at position 0 continues at 1. When the position is past the end of the list, the
    // request method itself turns that into a miss and a delayed retry.
    RequestAt(format, walk.position + 1);
}

// ------------------------------------------------------------------------------- showing

bool Pivra::ShowRefused(AdFormat format) {
    if (!show_.active) return false;
    totals_.refusedShows += 1;
    PivraLog::Warning(std::string(FormatName(format)) + " ad not shown: a " +
                      FormatName(show_.format) + " ad of " + show_.network + " is on screen.");
    return true;
}

// Takes the full-screen lock and gives the show its id. Callers read show_.id straight afterwards
// and capture it in their close and reward handlers, which is how a callback left over from an
// earlier show is recognised. A false result means that nothing was started and show_ still
// describes the other ad.
bool Pivra::BeginShow(AdFormat format, Networks network, const std::string& placement) {
    if (ShowRefused(format)) return false;
    // A fresh state clears the opened, closed and rewardPaid flags of the previous show. A
    // leftover closed flag would make the new show's close look like a repeat.
    show_ = ShowState{};
    show_.active = true;
    show_.id = ++nextShowId_;
    show_.format = format;
    show_.network = Name(network);
    show_.placement = placement;
    totals_.shows += 1;
    HookShowFailures(format, network, show_.id);
    return true;
}

// Connects the network's opened and show-failed events to this show and starts its time limits.
// Combinations without such events, such as app-open on the mediation network, leave both pointers
// null and rely on the watchdog alone.
void Pivra::HookShowFailures(AdFormat format, Networks network, int id) {
    Rz::Event<>* opened = nullptr;
    Rz::Event<>* failed = nullptr;
    if (network == Networks::ADMOB && _AdMob) {
        Pivra_AdMob& a = *_AdMob;
        if (format == AdFormat::AppOpen)
            opened = &a.OnAppOpenOpenedEvent, failed = &a.OnAppOpenShowFailedEvent;
        if (format == AdFormat::Interstitial)
            opened = &a.OnInterstitialOpenedEvent, failed = &a.OnInterstitialShowFailedEvent;
        if (format == AdFormat::Rewarded)
            opened = &a.OnRewardedOpenedEvent, failed = &a.OnRewardedShowFailedEvent;
    } else if (network == Networks::MEDIATION && _IronSource) {
        Pivra_IronSource& is = *_IronSource;
        if (format == AdFormat::Interstitial)
            opened = &is.OnInterstitialOpenedEvent, failed = &is.OnInterstitialShowFailedEvent;
        if (format == AdFormat::Rewarded)
            opened = &is.OnRewardedOpenedEvent, failed = &is.OnRewardedShowFailedEvent;
    }
    if (opened) {
        // The network object outlives single shows, so the previous show's handler is removed
        // first. Without this, handlers would pile up with every show.
        opened->Clear();
        opened->Add(Guard([id](Pivra& p) { p.ShowOpened(id); }));
    }
    if (failed) {
        failed->Clear();
        failed->Add(Guard([id](Pivra& p) {
            // A failure reported for an older show, or after this one has ended, is neither
            // counted nor allowed to release a newer ad.
            if (p.show_.id != id || !p.show_.active) return;
            p.totals_.showFailures += 1;
            p.EndShow(id, "it failed to show");
        }));
    }
    StartCoroutine(ShowWatchdog(id));
}

void Pivra::ShowOpened(int id) {
    if (show_.id != id || show_.opened) return;
    show_.opened = true;
    totals_.opened += 1;
}

// Forced end of a show that failed or overran its limits. App-open and interstitial ads are ended
// by raising the network's close event, so the handler attached by the show method does the usual
// work: unlock, resume, load the next ad. A rewarded video is settled here instead, since its
// normal close would first wait for a late reward.
void Pivra::EndShow(int id, const char* why) {
    if (show_.id != id || !show_.active) return;
    const AdFormat format = show_.format;
    const std::string network = show_.network;
    PivraLog::Warning(network + " " + FormatName(format) + " ad released: " + why +
                      ". The loader is hidden and background ads resume.");
    // Hand the show to its own close handling, as if the network had closed it.
    if (format == AdFormat::Rewarded) {
        show_.active = false;
        show_.closed = true;
        // If the reward was paid, RewardEarned has already started the resume and requested the
        // next video, so doing it again would double both. If not, this is the end the game is
        // told about.
        if (!show_.rewardPaid) {
            StartCoroutine(ResumeAdsRoutine());
            RequestRewarded(rewardedPriorityIndex);
            OnRewardedVideoClosedEvent.Raise();
        }
        return;
    }
    Rz::Event<>* closed = nullptr;
    if (network == Name(Networks::ADMOB) && _AdMob)
        closed = format == AdFormat::AppOpen ? &_AdMob->OnAppOpenClosedEvent
                                             : &_AdMob->OnInterstitialCloseEvent;
    else if (network == Name(Networks::MEDIATION) && _IronSource)
        closed = &_IronSource->OnInterstitialCloseEvent;
    if (closed) {
        // The lock is released inside the close handler by TakeClose, not here. Extra handlers
        // that bring back hidden banners run from the same event, so they also work after a failed
        // show.
        closed->Raise();
    } else {
        // Without a network object there is no close event to raise, so the lock, the loader and
        // the pause are released by hand.
        show_.active = false;
        if (format == AdFormat::AppOpen) ToggleAppOpenLoader(false);
        StartCoroutine(ResumeAdsRoutine());
    }
}

// Guards one show with two limits in sequence. Both checks compare the id, because the show may
// have ended and another begun during the wait. The message is built inside the call, so the
// temporary string behind c_str() lives until EndShow returns.
Rz::Routine Pivra::ShowWatchdog(int id) {
    co_await Rz::Wait::SecondsRealtime(ShowOpenTimeout);
    if (show_.id != id || !show_.active) co_return;
    if (!show_.opened) {
        totals_.watchdogReleases += 1;
        EndShow(id, ("it did not open within " + std::to_string(static_cast<int>(ShowOpenTimeout)) +
                     " s")
                        .c_str());
        co_return;
    }
    // The close limit counts from the start of the show, so the time already waited is subtracted:
    // with 10 and 120 seconds this waits 110 more. The floor of 0 covers a close limit set shorter
    // than the open limit.
    co_await Rz::Wait::SecondsRealtime(std::max(0.f, ShowCloseTimeout - ShowOpenTimeout));
    if (show_.id != id || !show_.active) co_return;
    totals_.watchdogReleases += 1;
    EndShow(id,
            ("it did not close within " + std::to_string(static_cast<int>(ShowCloseTimeout)) + " s")
                .c_str());
}

// A close that ends the show `id` for the first time: true; a repeated or stale close: false.
static bool TakeClose(Pivra::ShowState& show, int id) {
    if (show.id != id || show.closed) return false;
    show.closed = true;
    show.active = false;
    return true;
}

// Pays a show at most once. The reward may come before the close or within the grace time after
// it; the show is still active in both cases. Once the grace time has run out, or after a forced
// release, the reward is counted as a duplicate and no completion event is raised.
void Pivra::RewardEarned(int id, const std::string& name) {
    if (show_.id != id || !show_.active || show_.rewardPaid) {
        totals_.duplicateRewards += 1;
        PivraLog::Warning(name + " Rewarded Ad reward ignored: this show has paid or is over.");
        return;
    }
    show_.rewardPaid = true;
    totals_.rewards += 1;
    // With the close already seen, this reward was the last thing awaited and the lock can go.
    // Otherwise the video is still on screen and its close handler frees the lock.
    if (show_.closed) show_.active = false;
    PivraLog::Info(name + " Rewarded Ad complete !");
    StartCoroutine(ResumeAdsRoutine());
    RequestRewarded(rewardedPriorityIndex);
    OnRewardedVideoCompleteEvent.Raise();
}

// Waits for a reward that trails the close. RewardEarned and this routine exclude each other:
// whichever comes first changes rewardPaid or active, and the other then stops. The name is passed
// by value because the routine outlives the handler that started it.
Rz::Routine Pivra::RewardGrace(int id, std::string name) {
    co_await Rz::Wait::SecondsRealtime(RewardAfterCloseGrace);
    if (show_.id != id || !show_.active || show_.rewardPaid) co_return;
    show_.active = false;
    totals_.earlyCloses += 1;
    PivraLog::Info(name + " Rewarded Ad closed before its reward !");
    StartCoroutine(ResumeAdsRoutine());
    RequestRewarded(rewardedPriorityIndex);
    OnRewardedVideoClosedEvent.Raise();
}

// Starts the first load of the four formats other than app-open, once per component. Several
// app-open paths call it, whichever finishes or gives up first; clearing firstStart before the
// requests makes later and nested calls harmless.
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
    // The held request starts again from index 0 when the form closes, whatever index was asked
    // for. The same holds for interstitial and rewarded requests.
    if (HoldForConsentForm(AdFormat::AppOpen, [](Pivra& p) { p.RequestAppOpen(0); })) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(AdFormat::AppOpen, appOpenRetryAttempt, &Pivra::RequestAppOpenDelayed);
        return;
    }
    // Emptied first so that repeated requests do not stack the first-start handler and show the ad
    // several times.
    OnAppOpenLoadSuccessEvent.Clear();
    // While the first-start ad is still to come, the other formats wait for it, and their loading
    // begins when it closes or cannot be shown. With the placement switched off there is nothing
    // to wait for, so they load now.
    if (!appOpenShownAtfirstStart) {
        if (PivraSettings::IsPlacementEnabled(PlacementNames::AppOpen))
            OnAppOpenLoadSuccessEvent.Add(Guard([](Pivra& p) { p.FirstStartAppOpenLoaded(); }));
        else
            RequestAds();
    } else {
        // The first-start chance ended before the networks were ready (a scene change came
        // first): the other formats load now, or they never would.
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
        const int attempt = BeginAttempt(AdFormat::AppOpen, *network, priorityIndex);
        admob->OnAppOpenShowEvent.Clear();
        admob->OnAppOpenLoadSuccessEvent.Clear();
        admob->OnAppOpenLoadFailedEvent.Clear();
        // This handler uses no component state, just a copied name and a static event, so it needs
        // no Guard. The ones below touch the component and are wrapped to do nothing once it is
        // gone.
        admob->OnAppOpenShowEvent.Add([name] {
            PivraLog::Info(name + " App Open Ad Displayed !");
            OnAppOpenShowEvent.Raise();
        });
        // A load that arrives after its time limit is still announced and still resets the retry
        // counter, since the ad is there to be shown. TakeAnswer's result is ignored for that
        // reason; it matters only for moving the walk.
        admob->OnAppOpenLoadSuccessEvent.Add(Guard([name, attempt](Pivra& p) {
            p.TakeAnswer(AdFormat::AppOpen, attempt, true);
            PivraLog::Info(name + " App Open Ad Loaded !");
            p.appOpenRetryAttempt = 0;
            OnAppOpenLoadSuccessEvent.Raise();
        }));
        admob->OnAppOpenLoadFailedEvent.Add(Guard([name, priorityIndex, attempt](Pivra& p) {
            PivraLog::Info(name + " App Open Ad Failed to load !");
            OnAppOpenLoadFailedEvent.Raise();
            if (p.TakeAnswer(AdFormat::AppOpen, attempt, false, "load failed"))
                p.RequestAppOpen(priorityIndex + 1);
        }));
        admob->RequestAppOpen();
    } else {
        PivraLog::Warning("Invalid network value (" + name + ") for App Open ad.");
    }
}

// Runs from the load event of the first-start request. The flag is set before showing, so later
// loads are kept for a later show instead of opening at once. Banners are not checked, as the
// other formats are normally still waiting for this ad.
void Pivra::FirstStartAppOpenLoaded() {
    // A scene change while the ad was loading ended the first-start chance: keep it for later.
    if (appOpenShownAtfirstStart) return;
    appOpenShownAtfirstStart = true;
    ToggleAppOpenLoader(true);
    ShowAppOpen(0, false);
}

// Walks the list until a network has an app-open ad ready. With checkAds set, a visible banner or
// medium rectangle is hidden for the duration and shown again on close. Paths that show nothing
// take the loader down, unless an app-open ad on screen is still using it.
void Pivra::ShowAppOpen(int priorityIndex, bool checkAds) {
    if (!PivraSettings::IsAdvertisementsEnabled() || pauseBackgroundAds || ConsentFormOpen()) {
        // The loader belongs to an app-open ad that is already showing, so a second, refused call
        // must not remove it from under that ad.
        if (!(show_.active && show_.format == AdFormat::AppOpen)) ToggleAppOpenLoader(false);
        RequestAds();
        PivraLog::Info(std::string("App Open ad cannot be shown. Ads enabled: ") +
                       PivraLog::Bool(PivraSettings::IsAdvertisementsEnabled()) +
                       ", background ads paused: " + PivraLog::Bool(pauseBackgroundAds) +
                       ", consent form open: " + PivraLog::Bool(ConsentFormOpen()));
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
            if (!BeginShow(AdFormat::AppOpen, *network, "background")) {
                if (show_.format != AdFormat::AppOpen) ToggleAppOpenLoader(false);
                return;
            }
            const int id = show_.id;
            Pivra_AdMob* admob = _AdMob.Get();
            admob->OnAppOpenClosedEvent.Clear();
            // The follow-up work depends on TakeClose, so a repeated close event does not resume,
            // reload or notify twice. The next ad is requested at the index that was last
            // requested, not from the top of the list.
            admob->OnAppOpenClosedEvent.Add(Guard([name, id](Pivra& p) {
                if (!TakeClose(p.show_, id)) return;
                p.totals_.closed += 1;
                p.ToggleAppOpenLoader(false);
                p.StartCoroutine(p.ResumeAdsRoutine());
                PivraLog::Info(name + " App Open Ad Closed !");
                p.RequestAppOpen(p.appOpenPriorityIndex);
                OnAppOpenClosedEvent.Raise();
            }));
            // These handlers are added after the Clear above and run after the main close handler.
            // Adding them earlier would lose them, and the banner would stay hidden.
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
    // If the other formats have not been requested yet, the close of this ad starts them. It is
    // added at the end because the Clear above, here or in a deeper step of the walk, would remove
    // it.
    if (firstStart) {
        OnAppOpenClosedEvent.Add(Guard([](Pivra& p) {
            p.appOpenShownAtfirstStart = true;
            p.RequestAds();
        }));
    }
}

// A pure query, unlike the interstitial version: it does not start a load when nothing is ready.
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
    if (HoldForConsentForm(AdFormat::Interstitial, [](Pivra& p) { p.RequestInterstitial(0); }))
        return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(AdFormat::Interstitial, interstitialRetryAttempt, &Pivra::RequestInterstitialDelayed);
        return;
    }
    const std::string name = Name(*network);
    interstitialPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting interstitial for network: " + name);

    // Attaches one set of handlers to whichever network is being asked, replacing those of the
    // previous request. It runs before the network's request call, so an immediate answer is not
    // missed.
    auto hook = [&](Rz::Event<>& shown, Rz::Event<>& loaded, Rz::Event<>& failed) {
        const int attempt = BeginAttempt(AdFormat::Interstitial, *network, priorityIndex);
        shown.Clear();
        loaded.Clear();
        failed.Clear();
        shown.Add([name] {
            PivraLog::Info(name + " Interstitial Ad Displayed !");
            OnInterstitialAdShownEvent.Raise();
        });
        loaded.Add(Guard([name, attempt](Pivra& p) {
            p.TakeAnswer(AdFormat::Interstitial, attempt, true);
            PivraLog::Info(name + " Interstitial Ad Loaded !");
            p.interstitialRetryAttempt = 0;
            OnInterstitialAdLoadSuccessEvent.Raise();
        }));
        failed.Add(Guard([name, priorityIndex, attempt](Pivra& p) {
            PivraLog::Info(name + " Interstitial Ad Failed to load !");
            OnInterstitialAdLoadFailedEvent.Raise();
            if (p.TakeAnswer(AdFormat::Interstitial, attempt, false, "load failed"))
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

// Asking has a side effect: a network without a ready ad is told to load one. That request goes
// straight to the network without a new attempt, so it has no time limit of its own and its answer
// reaches the handlers of the last walk.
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

// Tries networks in order until one has an ad ready, and each one passed over is asked to load.
// Past the end of the list it reports a failure and schedules a new walk in 15 seconds.
void Pivra::ShowInterstitial(const std::string& placementName, int priorityIndex) {
    if (!AdsGate("Interstitial ads cannot be shown.")) return;
    // Tested before the walk as well as in BeginShow, so a refused call does not trigger loads, a
    // retry or a failure event.
    if (ShowRefused(AdFormat::Interstitial)) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        ScheduleRequest(AdFormat::Interstitial, 15.f, &Pivra::RequestInterstitialDelayed);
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
    if (!BeginShow(AdFormat::Interstitial, *network, placementName)) return;
    const int id = show_.id;
    // The network object can be dereferenced here because the availability check returns true only
    // when it exists.
    Rz::Event<>& closed = *network == Networks::MEDIATION ? _IronSource->OnInterstitialCloseEvent
                                                          : _AdMob->OnInterstitialCloseEvent;
    closed.Clear();
    closed.Add(Guard([name, id](Pivra& p) {
        if (!TakeClose(p.show_, id)) return;
        p.totals_.closed += 1;
        PivraLog::Info(name + " Interstitial Ad Closed !");
        p.StartCoroutine(p.ResumeAdsRoutine());
        p.RequestInterstitial(p.interstitialPriorityIndex);
        OnInterstitialAdClosedEvent.Raise();
    }));
    // Set before the ad opens, so that app-open ads are held back while this one covers the game.
    // The close handler starts the routine that lifts it.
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
    if (HoldForConsentForm(AdFormat::Rewarded, [](Pivra& p) { p.RequestRewarded(0); })) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(AdFormat::Rewarded, rewardedRetryAttempt, &Pivra::RequestRewardedDelayed);
        return;
    }
    const std::string name = Name(*network);
    rewardedPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting rewarded for network: " + name);

    auto hook = [&](Rz::Event<>& opened, Rz::Event<>& loaded, Rz::Event<>& failed) {
        const int attempt = BeginAttempt(AdFormat::Rewarded, *network, priorityIndex);
        opened.Clear();
        loaded.Clear();
        failed.Clear();
        opened.Add([name] {
            PivraLog::Info(name + " rewarded Ad Displayed !");
            OnRewardedVideoOpenEvent.Raise();
        });
        loaded.Add(Guard([name, attempt](Pivra& p) {
            p.TakeAnswer(AdFormat::Rewarded, attempt, true);
            PivraLog::Info(name + " rewarded Ad Loaded !");
            p.rewardedRetryAttempt = 0;
            OnRewardedVideoLoadSuccessEvent.Raise();
        }));
        failed.Add(Guard([name, priorityIndex, attempt](Pivra& p) {
            PivraLog::Info(name + " rewarded Ad Failed to load !");
            OnRewardedVideoLoadFailedEvent.Raise();
            if (p.TakeAnswer(AdFormat::Rewarded, attempt, false, "load failed"))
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
        if (is->IsRewardedAvailable()) {
            TakeAnswer(AdFormat::Rewarded, WalkOf(AdFormat::Rewarded).attempt, true);
            OnRewardedVideoLoadSuccessEvent.Raise();
        }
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

// Gives the caller an ending on the paths that show nothing: the closed event is raised for no
// fill and for an unsupported network. Otherwise the walk is the same as for interstitials,
// without the ad switch.
void Pivra::ShowRewardedVideo(const std::string& placementName, int priorityIndex) {
    if (ShowRefused(AdFormat::Rewarded)) {
        // If the ad on screen is itself a rewarded video, its own end raises the event. Raising it
        // here too would make a listener believe that the running video had ended without a
        // reward.
        if (show_.format != AdFormat::Rewarded) OnRewardedVideoClosedEvent.Raise();
        return;
    }
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        ScheduleRequest(AdFormat::Rewarded, 15.f, &Pivra::RequestRewardedDelayed);
        PivraLog::Info("Rewarded Ad Failed to show: No Fill !");
        RewardedVideoEvent("fail", placementName);
        OnRewardedVideoClosedEvent.Raise();
        return;
    }
    const std::string name = Name(*network);
    if (*network != Networks::MEDIATION && *network != Networks::ADMOB) {
        PivraLog::Warning("Invalid network value (" + name + ") for rewarded ad.");
        OnRewardedVideoClosedEvent.Raise();
        return;
    }
    if (!IsRewardedVideoAvailable(priorityIndex)) {
        PivraLog::Warning("Cannot show " + name + " rewarded ad.");
        ShowRewardedVideo(placementName, priorityIndex + 1);
        return;
    }
    if (!BeginShow(AdFormat::Rewarded, *network, placementName)) return;
    const int id = show_.id;
    const bool is = *network == Networks::MEDIATION;
    Rz::Event<>& earned =
        is ? _IronSource->OnRewardedCompleteEvent : _AdMob->OnRewardedCompleteEvent;
    earned.Clear();
    earned.Add(Guard([name, id](Pivra& p) { p.RewardEarned(id, name); }));
    // A close without the reward releases the pause and loads the next video, without paying;
    // the reward may still follow the close by a moment.
    Rz::Event<>& closed = is ? _IronSource->OnRewardedCloseEvent : _AdMob->OnRewardedCloseEvent;
    closed.Clear();
    // TakeClose is not used because it would clear active, and RewardEarned refuses inactive
    // shows. An unpaid close therefore keeps the lock for the grace time, during which other
    // full-screen ads are refused.
    closed.Add(Guard([name, id](Pivra& p) {
        if (p.show_.id != id || p.show_.closed) return;
        p.show_.closed = true;
        p.totals_.closed += 1;
        if (p.show_.rewardPaid) {
            p.show_.active = false;
            return;
        }
        p.StartCoroutine(p.RewardGrace(id, name));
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

// Without a ready ad this just requests one and shows nothing. It does not take part in the show
// tracking, so it neither claims the full-screen lock nor sets the pause.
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
    WalkOf(AdFormat::AppOpen).retryPending = false;
    RequestAppOpen(0);
}

Rz::Routine Pivra::RequestBannerDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    WalkOf(AdFormat::Banner).retryPending = false;
    RequestBanner(0);
}

Rz::Routine Pivra::RequestMRECBannerDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    WalkOf(AdFormat::Mrec).retryPending = false;
    RequestMRECBanner(0);
}

Rz::Routine Pivra::RequestInterstitialDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    WalkOf(AdFormat::Interstitial).retryPending = false;
    RequestInterstitial(0);
}

Rz::Routine Pivra::RequestRewardedDelayed(float delay) {
    co_await Rz::Wait::Seconds(delay);
    WalkOf(AdFormat::Rewarded).retryPending = false;
    RequestRewarded(0);
}

// Starts at the index of the last app-open request instead of 0, and with the banner check on.
// Real time keeps the half second from depending on the game's time scale.
Rz::Routine Pivra::ShowAppOpenDelayed() {
    co_await Rz::Wait::SecondsRealtime(0.5f);
    ShowAppOpen(appOpenPriorityIndex, true);
}

// The pause outlasts the end of a full-screen ad by 2 seconds of real time, so returning to the
// game does not bring up an app-open ad straight away.
Rz::Routine Pivra::ResumeAdsRoutine() {
    co_await Rz::Wait::SecondsRealtime(2.f);
    pauseBackgroundAds = false;
}
