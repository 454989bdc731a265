/*
 * Runs the consent form and tells the rest of the program when consent is settled. Init subscribes
 * to the consent platform's events and then starts it; the answers are stored in the preferences,
 * complete the initialization and let ads resume. OnDestroy takes the subscriptions back.
 */
#include "mediation/Pivra_InMobiChoice.h"

#include "mediation/Pivra.h"
#include "mediation/PivraLog.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/services/Prefs.h"

using Rz::Consent::ConsentPlatform;

// The stored 1 is read back when a form loads, so a user who has answered before is not waited for
// again.
void Pivra_InMobiChoice::StoreAnswered() {
    Rz::Prefs::SetInt("ConsentState", 1);
    Rz::Prefs::Save();
}

void Pivra_InMobiChoice::ResumeAds() {
    if (auto* p = Pivra::Instance()) p->StartCoroutine(p->ResumeAdsRoutine());
}

void Pivra_InMobiChoice::Complete() {
    // Several consent events can follow one form, so only the first raises OnInitialized. The flag
    // is set before the event, which also stops a nested call.
    if (initialized) return;
    initialized = true;
    OnInitialized.Raise();
}

void Pivra_InMobiChoice::Init() {
    Rz::Ref<Pivra_InMobiChoice> self(this);
    // The events are static and outlive this component, so each subscription records how to remove
    // itself.
    auto sub = [this](auto& event, auto fn) {
        int token = event.Add(std::move(fn));
        unsubscribers_.push_back([&event, token] { event.Remove(token); });
    };
    sub(ConsentPlatform::OnFormLoaded, [self](const Rz::Consent::PingResult& ping) {
        auto* c = self.Get();
        if (!c) return;
        PivraLog::Info("InMobi: Consent from loaded | " + ping.ToString());
        c->isConsentRequired = ping.gdprApplies;
        if (!ping.gdprApplies || Rz::Prefs::GetInt("ConsentState") == 1) {
            StoreAnswered();
            c->Complete();
        }
    });
    sub(ConsentPlatform::OnFormShown, [] { PivraLog::Info("InMobi: Consent from shown."); });
    sub(ConsentPlatform::OnLoadError, [](const std::string& error) {
        PivraLog::Error("InMobi: Consent from failed to load. Error: " + error);
        ResumeAds();
    });
    // Storing the answer and resuming ads work without the component; only Complete needs it
    // alive.
    auto answered = [self](const char* line) {
        return [self, line] {
            PivraLog::Info(line);
            StoreAnswered();
            if (auto* c = self.Get()) c->Complete();
            ResumeAds();
        };
    };
    sub(ConsentPlatform::OnIabVendorConsent,
        answered("InMobi: Consent form received IAB Vendor consent."));
    sub(ConsentPlatform::OnNonIabVendorConsent,
        answered("InMobi: Consent form received Non-IAB Vendor consent."));
    sub(ConsentPlatform::OnAdditionalConsent,
        answered("InMobi: Consent form received additional consent."));
    sub(ConsentPlatform::OnCcpaConsent, [](const std::string&) {
        PivraLog::Info("InMobi: Consent form received CCPA consent.");
        StoreAnswered();
        ResumeAds();
    });
    PivraLog::Info("InMobi: Initializing Consent form with pCode: ");
    // Started last, so the handlers are in place before the first event.
    ConsentPlatform::Start(PublisherCode, false);
}

void Pivra_InMobiChoice::ForceShow() {
    if (auto* p = Pivra::Instance()) p->pauseBackgroundAds = true;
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
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine([] { Pivra_InMobiChoice::OnInitialized.Clear(); });
}  // namespace
