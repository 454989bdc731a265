/*
 * Listens to the consent platform's events through handlers that Init registers, and turns them
 * into a stored answer, a closed form and a completed consent step. An answer is written to the
 * preferences before the component's own events are raised, so their listeners read the new value.
 * ForceShow pauses background ads; the answer, load-error and timeout paths resume them. The
 * handlers hold a Ref and test it, because the platform's events can fire after this component is
 * gone.
 */
#include "analytics/Pivra_InMobiChoice.h"

#include "interfaces/GameServices.h"
#include "interfaces/IBackgroundAds.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/services/Prefs.h"
#include "project/PivraLog.h"

using Rz::Consent::ConsentPlatform;

void Pivra_InMobiChoice::StoreAnswer(bool granted) {
    Rz::Prefs::SetInt("ConsentState", granted ? kGranted : kDeclined);
    Rz::Prefs::Save();
}

void Pivra_InMobiChoice::ResumeAds() {
    if (auto* ads = Game::FindService<Game::IBackgroundAds>()) ads->ResumeBackgroundAds();
}

// One form can deliver several consent events, so the flag lets just the first raise
// OnInitialized. It is set before the raise, so a listener that leads back here returns at once.
void Pivra_InMobiChoice::Complete() {
    if (initialized) return;
    initialized = true;
    OnInitialized.Raise();
}

// Raises OnFormClosed only after OnFormShown has marked the form open; a load error without a
// visible form, or a second answer, raises nothing.
void Pivra_InMobiChoice::CloseForm() {
    if (!formOpen_) return;
    formOpen_ = false;
    OnFormClosed.Raise();
}

void Pivra_InMobiChoice::Init() {
    Rz::Ref<Pivra_InMobiChoice> self(this);
    auto sub = [this](auto& event, auto fn) {
        int token = event.Add(std::move(fn));
        // The event is captured by reference, which holds because the platform's events are
        // static; the token is what OnDestroy needs to remove this handler.
        unsubscribers_.push_back([&event, token] { event.Remove(token); });
    };
    sub(ConsentPlatform::OnFormLoaded, [self](const Rz::Consent::PingResult& ping) {
        auto* c = self.Get();
        if (!c) return;
        c->platformAnswered_ = true;
        PivraLog::Info("InMobi: Consent from loaded | " + ping.ToString());
        c->isConsentRequired = ping.gdprApplies;
        const int stored = Rz::Prefs::GetInt("ConsentState");
        // With 0 stored and GDPR applying, neither branch runs: the question stays open until an
        // answer handler stores 1 or 2.
        if (stored == kGranted || stored == kDeclined) {
            // An earlier answer stands, a decline as much as a consent.
            c->Complete();
        } else if (!ping.gdprApplies) {
            c->StoreAnswer(true);
            c->Complete();
        }
    });
    sub(ConsentPlatform::OnFormShown, [self] {
        PivraLog::Info("InMobi: Consent from shown.");
        if (auto* c = self.Get()) c->formOpen_ = true;
    });
    sub(ConsentPlatform::OnLoadError, [self](const std::string& error) {
        PivraLog::Error("InMobi: Consent from failed to load. Error: " + error);
        if (auto* c = self.Get()) {
            c->platformAnswered_ = true;
            c->CloseForm();
        }
        ResumeAds();
    });
    auto answered = [self](const char* line) {
        // The handler keeps only the pointer to the log line, so callers must pass a string
        // literal.
        return [self, line](const Rz::Consent::ConsentChoice& choice) {
            PivraLog::Info(line);
            if (auto* c = self.Get()) {
                c->StoreAnswer(choice.granted);
                c->CloseForm();
                c->Complete();
            }
            ResumeAds();
        };
    };
    sub(ConsentPlatform::OnIabVendorConsent,
        answered("InMobi: Consent form received IAB Vendor consent."));
    sub(ConsentPlatform::OnNonIabVendorConsent,
        answered("InMobi: Consent form received Non-IAB Vendor consent."));
    sub(ConsentPlatform::OnAdditionalConsent,
        answered("InMobi: Consent form received additional consent."));
    sub(ConsentPlatform::OnCcpaConsent, [self](const std::string& usPrivacy) {
        PivraLog::Info("InMobi: Consent form received CCPA consent.");
        // The US privacy string's third character is the opt-out of sale: "Y" declines.
        const bool optedOut = usPrivacy.size() >= 3 && usPrivacy[2] == 'Y';
        if (auto* c = self.Get()) {
            // "1YYN" has "Y" at index 2 and stores 2; "1YNN" stores 1, as does a text shorter than
            // three characters.
            c->StoreAnswer(!optedOut);
            c->CloseForm();
        }
        ResumeAds();
    });
    PivraLog::Info("InMobi: Initializing Consent form with pCode: ");
    // Started after the subscriptions, so an event raised during the start is not missed.
    ConsentPlatform::Start(PublisherCode, false);
    StartCoroutine(AnswerWatchdog());
}

Rz::Routine Pivra_InMobiChoice::AnswerWatchdog() {
    co_await Rz::Wait::SecondsRealtime(AnswerTimeout);
    // The handlers stay subscribed after a timeout, so a form that loads late is still processed.
    if (platformAnswered_) co_return;
    // A platform that neither loads nor fails is handled as a failed load.
    platformAnswered_ = true;
    PivraLog::Error(
        "InMobi: Consent from failed to load. Error: no answer from the consent "
        "platform within " +
        std::to_string(static_cast<int>(AnswerTimeout)) + " s");
    ResumeAds();
}

void Pivra_InMobiChoice::ForceShow() {
    if (auto* ads = Game::FindService<Game::IBackgroundAds>()) ads->PauseBackgroundAds();
    ConsentPlatform::ForceDisplay();
}

std::string Pivra_InMobiChoice::GetTCString() const {
    return ConsentPlatform::GetTCString();
}

void Pivra_InMobiChoice::OnDestroy() {
    for (auto& u : unsubscribers_)
        u();
    unsubscribers_.clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine = Rz::RunState::ResetWithEngine([] {
    Pivra_InMobiChoice::OnInitialized.Clear();
    Pivra_InMobiChoice::OnFormClosed.Clear();
});
}  // namespace
