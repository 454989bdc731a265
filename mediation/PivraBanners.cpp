// Pivra's banners (served by IronSource LevelPlay, shown as soon as they load) and medium
// rectangles (served by AdMob, loaded on first show, only after the first mode was played).

#include "mediation/Pivra.h"
#include "mediation/PivraLog.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "platform/engine/Engine.h"

using VornikGames::Shared::PlacementNames;

namespace {

// Clearing first leaves exactly one forwarding handler however often this runs. ShowBanner and
// HideBanner both call it, and without the clear one hide would raise the public event several
// times.
void HookBannerHidden(Pivra_IronSource& is) {
    is.OnBannerHideEvent.Clear();
    is.OnBannerHideEvent.Add([] {
        PivraLog::Info("IronSource Banner Ad Hidden !");
        Pivra::OnBannerAdHideEvent.Raise();
    });
}

// Same replace-then-add rule for the destroy event, set up by both ShowBanner and DestroyBanner.
void HookBannerDestroyed(Pivra_IronSource& is) {
    is.OnBannerDestroyEvent.Clear();
    is.OnBannerDestroyEvent.Add([] {
        PivraLog::Info("IronSource Banner Ad Destroyed !");
        Pivra::OnBannerAdDestroyEvent.Raise();
    });
}

// Called when a rectangle is shown and again when it is hidden, so it replaces the handler instead
// of adding a second one.
void HookMrecHidden(Pivra_AdMob& admob) {
    admob.OnMRECBannerHideEvent.Clear();
    admob.OnMRECBannerHideEvent.Add([] {
        PivraLog::Info("AdMob MREC Banner Ad Hidden !");
        Pivra::OnMRECBannerAdHideEvent.Raise();
    });
}

void HookMrecDestroyed(Pivra_AdMob& admob) {
    admob.OnMRECBannerDestroyEvent.Clear();
    admob.OnMRECBannerDestroyEvent.Add([] {
        PivraLog::Info("AdMob MREC Banner Ad Destroyed !");
        Pivra::OnMRECBannerAdDestroyEvent.Raise();
    });
}

}  // namespace

// ------------------------------------------------------------------------------- banner

void Pivra::RequestBanner(int priorityIndex) {
    if (!AdsGate("Banner ads cannot be requested.")) return;
    // The callback restarts from index 0, whatever priorityIndex this call had.
    if (HoldForConsentForm(AdFormat::Banner, [](Pivra& p) { p.RequestBanner(0); })) return;
    auto network = NetworkAt(priorityIndex);
    // No network at this index means the list is used up, which is how the walk from one network
    // to the next ends.
    if (!network) {
        Miss(AdFormat::Banner, bannerRetryAttempt, &Pivra::RequestBannerDelayed);
        return;
    }
    const std::string name = Name(*network);
    bannerPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting Banner for network: " + name);
    if (*network != Networks::MEDIATION) {
        PivraLog::Warning("Invalid network value (" + name + ") for banner.");
        return;
    }
    Pivra_IronSource* is = _IronSource.Get();
    if (!is) return;
    // The callbacks below capture this attempt number and hand it back to TakeAnswer, tying each
    // answer to the request it belongs to.
    const int attempt = BeginAttempt(AdFormat::Banner, *network, priorityIndex);
    // Handlers of an earlier request are removed first; otherwise one load would be answered once
    // per request made so far.
    is->OnBannerShowEvent.Clear();
    is->OnBannerLoadSuccess.Clear();
    is->OnBannerLoadFailed.Clear();
    is->OnBannerShowEvent.Add([] {
        PivraLog::Info("IronSource Banner Ad Displayed !");
        OnBannerAdShowEvent.Raise();
    });
    is->OnBannerLoadSuccess.Add(Guard([attempt](Pivra& p) {
        p.TakeAnswer(AdFormat::Banner, attempt, true);
        PivraLog::Info("IronSource Banner Ad Loaded !");
        p.bannerRetryAttempt = 0;
        OnBannerAdLoadSuccessEvent.Raise();
        // Loading leads straight to showing; the caller of RequestBanner need not call ShowBanner
        // itself.
        p.ShowBanner(0);
    }));
    is->OnBannerLoadFailed.Add(Guard([priorityIndex, attempt](Pivra& p) {
        PivraLog::Info("IronSource Banner Ad Failed to load !");
        OnBannerAdLoadFailedEvent.Raise();
        p.BannerEvent("fail", "generic");
        // The walk moves on only if TakeAnswer accepts this failure. A failure at index 0 then
        // requests index 1, and if no network is there, that call ends in Miss.
        if (p.TakeAnswer(AdFormat::Banner, attempt, false, "load failed"))
            p.RequestBanner(priorityIndex + 1);
    }));
    // Comes last so that the handlers are in place before any answer can arrive.
    is->RequestBanner();
}

void Pivra::ShowBanner(int priorityIndex) {
    const bool ads = PivraSettings::IsAdvertisementsEnabled();
    // With ads disabled the placement setting is not read and this is false, so the single test
    // below covers both conditions.
    const bool placement = ads && PivraSettings::IsPlacementEnabled(PlacementNames::Banner);
    if (!placement) {
        PivraLog::Info(std::string("Banner ads cannot be shown. Ads enabled: ") +
                       PivraLog::Bool(ads) +
                       ", banner placement enabled: " + PivraLog::Bool(placement));
        return;
    }
    // A banner already on screen is left alone, with its handlers untouched and no second "show"
    // event.
    if (IsBannerShowing()) return;
    // Capturing this directly is fine because the lambda is only called before ShowBanner returns.
    auto noFill = [this] {
        // A pending retry is not scheduled again and the counter stays put, so repeated calls do
        // not push the delay up: the first miss takes the counter from 0 to 1, and a second one
        // during the wait leaves it at 1. The "fail" event is still sent each time.
        if (!WalkOf(AdFormat::Banner).retryPending) {
            bannerRetryAttempt += 1;
            ScheduleRequest(AdFormat::Banner, RetryDelay(bannerRetryAttempt),
                            &Pivra::RequestBannerDelayed);
        }
        PivraLog::Info("Banner Failed to show: No Fill !");
        BannerEvent("fail", "generic");
    };
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        noFill();
        return;
    }
    const std::string name = Name(*network);
    bannerPriorityIndex = priorityIndex;
    PivraLog::Info("Showing Banner for network: " + name);
    if (*network != Networks::MEDIATION) return;
    Pivra_IronSource* is = _IronSource.Get();
    if (!IsBannerAvailable(priorityIndex)) {
        // A load is already under way and its success handler calls ShowBanner again, so this is
        // not counted as a miss.
        if (is && is->isBannerRequestInQueue) return;
        noFill();
        return;
    }
    // The pointer is not null here: for MEDIATION, IsBannerAvailable is true only when the
    // IronSource adapter exists.
    HookBannerHidden(*is);
    HookBannerDestroyed(*is);
    // Replaces the handler set by RequestBanner, which only raises the public event; this one also
    // reports "show" to analytics. Keeping both would raise OnBannerAdShowEvent twice.
    is->OnBannerShowEvent.Clear();
    is->OnBannerShowEvent.Add(Guard([](Pivra& p) {
        PivraLog::Info("IronSource Banner Ad Displayed !");
        p.BannerEvent("show", "generic");
        OnBannerAdShowEvent.Raise();
    }));
    is->ShowBanner();
}

// Does nothing unless a banner is on screen. The hide handler is renewed before the call so that
// the adapter's event reaches the public one.
void Pivra::HideBanner() {
    Pivra_IronSource* is = _IronSource.Get();
    if (!is || !is->isBannerAdShowing) return;
    HookBannerHidden(*is);
    is->HideBanner();
}

void Pivra::DestroyBanner() {
    Pivra_IronSource* is = _IronSource.Get();
    if (!is || !is->isBannerAdShowing) return;
    HookBannerDestroyed(*is);
    is->DestroyBanner();
}

// An index past the list, a missing adapter and ADMOB all give false; only MEDIATION can be
// available, as told by the adapter's own flag.
bool Pivra::IsBannerAvailable(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) return false;
    PivraLog::Info("Checking availability of Banner for network: " + Name(*network));
    if (*network == Networks::MEDIATION)
        return _IronSource ? _IronSource->isBannerAvailable : false;
    if (*network == Networks::ADMOB) return false;
    PivraLog::Warning("Invalid network value (" + Name(*network) + ") for Banner ad.");
    return false;
}

bool Pivra::IsBannerShowing() const {
    return _IronSource && _IronSource->isBannerAdShowing;
}

// ------------------------------------------------------------------------------- MREC

void Pivra::RequestMRECBanner(int priorityIndex) {
    // Loads nothing: with a valid index it records the index and logs. The load starts in
    // ShowMRECBanner, and only running off the end of the list leads to Miss.
    if (!AdsGate("MREC Banner ads cannot be requested.")) return;
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        Miss(AdFormat::Mrec, mrecRetryAttempt, &Pivra::RequestMRECBannerDelayed);
        return;
    }
    const std::string name = Name(*network);
    mrecPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting MREC Banner for network: " + name);
    if (*network == Networks::ADMOB)
        PivraLog::Info(name + " MREC Banner request is not needed on start.");
    else if (*network == Networks::MEDIATION)
        PivraLog::Info(name + " MREC Banner Support not available in IronSource!");
    else
        PivraLog::Warning("Invalid network value (" + name + ") for MREC banner.");
}

void Pivra::ShowMRECBanner(int priorityIndex) {
    const bool ads = PivraSettings::IsAdvertisementsEnabled();
    const bool placement =
        ads && PivraSettings::IsPlacementEnabled(PlacementNames::MediumRectangle);
    // Read even when ads are off, because the log line below reports all three conditions.
    const bool firstModePlayed = FirstModePlayed();
    if (!ads || !placement || !firstModePlayed) {
        PivraLog::Info(std::string("MREC Banner ads cannot be shown. Ads enabled: ") +
                       PivraLog::Bool(ads) +
                       ", MREC placement enabled: " + PivraLog::Bool(placement) +
                       ", first mode played: " + PivraLog::Bool(firstModePlayed));
        return;
    }
    auto network = NetworkAt(priorityIndex);
    if (!network) {
        // The wait is a fixed 5.f and mrecRetryAttempt is left alone, unlike the banner's counted
        // delay.
        ScheduleRequest(AdFormat::Mrec, 5.f, &Pivra::RequestMRECBannerDelayed);
        PivraLog::Info("MREC Banner Failed to show: No Fill !");
        MRECEvent("fail", "generic");
        return;
    }
    const std::string name = Name(*network);
    mrecPriorityIndex = priorityIndex;
    PivraLog::Info("Requesting MREC Banner for network: " + name);
    if (*network == Networks::MEDIATION) {
        PivraLog::Info(name + " MREC Support not available in IronSource!");
        // IronSource serves no rectangles here, so the next network is tried at once. With
        // MEDIATION at 0 and ADMOB at 1, the call for 0 ends up showing through 1; past the end,
        // the no-fill branch above stops the recursion.
        ShowMRECBanner(priorityIndex + 1);
        return;
    }
    if (*network != Networks::ADMOB) return;
    Pivra_AdMob* admob = _AdMob.Get();
    if (!admob) return;
    // Clearing keeps repeated shows from stacking handlers. It also removes the hide-after-load
    // handler that HideMRECBanner may have left, so a later show overrides an earlier hide.
    admob->OnMRECBannerLoadSuccessEvent.Clear();
    admob->OnMRECBannerLoadFailedEvent.Clear();
    admob->OnMRECBannerClickedEvent.Clear();
    admob->OnMRECBannerShowEvent.Clear();
    admob->OnMRECBannerLoadSuccessEvent.Add(Guard([](Pivra& p) {
        PivraLog::Info("AdMob MREC Banner Ad Loaded !");
        p.mrecRetryAttempt = 0;
        OnMRECBannerAdLoadSuccessEvent.Raise();
    }));
    admob->OnMRECBannerLoadFailedEvent.Add(Guard([priorityIndex](Pivra& p) {
        PivraLog::Info("AdMob MREC Banner Ad Failed to load !");
        p.MRECEvent("fail", "generic");
        // The next index is requested before the public failure event is raised, so listeners run
        // after mrecPriorityIndex may have changed.
        p.RequestMRECBanner(priorityIndex + 1);
        OnMRECBannerAdLoadFailedEvent.Raise();
    }));
    HookMrecHidden(*admob);
    HookMrecDestroyed(*admob);
    admob->OnMRECBannerClickedEvent.Add(Guard([](Pivra& p) {
        PivraLog::Info("AdMob MREC Banner Ad Clicked !");
        p.MRECEvent("click", "generic");
        // The rectangle is hidden a moment after the click rather than inside the click callback.
        // The delayed lambda gets its Pivra through Guard instead of holding on to p.
        Rz::Engine::Current().Schedule(1.f, p.Guard([](Pivra& q) { q.HideMRECBanner(); }));
        OnMRECBannerAdClickedEvent.Raise();
    }));
    admob->OnMRECBannerShowEvent.Add(Guard([](Pivra& p) {
        PivraLog::Info("AdMob MREC Banner Ad Displayed !");
        p.MRECEvent("show", "generic");
        OnMRECBannerAdShowEvent.Raise();
    }));
    admob->ShowMRECBanner();
}

void Pivra::HideMRECBanner() {
    Pivra_AdMob* admob = _AdMob.Get();
    if (!admob) return;
    // The two checks are independent: one call can hide a rectangle on screen and also deal with a
    // request still loading.
    if (IsMRECBannerShowing()) {
        HookMrecHidden(*admob);
        admob->HideMRECBanner();
    }
    if (admob->isMRECRequestInQueue) {
        // A load in progress is not cancelled; its success handler is swapped for one that hides
        // the rectangle once it arrives. For that load, listeners get the hide event in place of
        // the load success event.
        admob->OnMRECBannerLoadSuccessEvent.Clear();
        // The lambda may run much later, so it keeps a Ref and checks it then, instead of relying
        // on the raw pointer.
        Rz::Ref<Pivra_AdMob> ref(admob);
        admob->OnMRECBannerLoadSuccessEvent.Add([ref] {
            PivraLog::Info("Hide MREC Banner after loading becase HideMREC was called !");
            if (auto* a = ref.Get()) a->HideMRECBanner();
            OnMRECBannerAdHideEvent.Raise();
        });
    }
}

// Acts only while a rectangle is on screen, and renews the destroy handler first so that the event
// is forwarded once.
void Pivra::DestroyMRECBanner() {
    Pivra_AdMob* admob = _AdMob.Get();
    if (!admob || !IsMRECBannerShowing()) return;
    HookMrecDestroyed(*admob);
    admob->DestroyMRECBanner();
}

// Only ADMOB can answer true, and only while its adapter exists; an index past the list gives
// false.
bool Pivra::IsMRECBannerAvailable(int priorityIndex) {
    auto network = NetworkAt(priorityIndex);
    if (!network) return false;
    PivraLog::Info("Checking availability of MREC Banner for network: " + Name(*network));
    if (*network == Networks::ADMOB) return _AdMob ? _AdMob->IsMRECBannerAvailable() : false;
    if (*network == Networks::MEDIATION) return false;
    PivraLog::Warning("Invalid network value (" + Name(*network) + ") for MREC Banner ad.");
    return false;
}

// A missing adapter counts as not showing, so callers need no null check of their own before
// asking.
bool Pivra::IsMRECBannerShowing() const {
    return _AdMob && _AdMob->isMRECAdShowing;
}
