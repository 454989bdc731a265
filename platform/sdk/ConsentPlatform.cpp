/*
 * Simulates a consent platform on top of the ad sandbox settings. Start schedules a load answer,
 * which may open the form; an accept or decline, by hand or automatic, ends in Answer, which
 * stores the result in Prefs and raises the consent events. Delayed steps go through Later, which
 * ties them to the current generation so that a reset cancels them. The state is shared by the
 * whole process and reached through State().
 */
#include "platform/sdk/ConsentPlatform.h"

#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SandboxAdsView.h"
#include "platform/services/Prefs.h"

namespace Rz::Consent {

namespace {

struct CmpState {
    bool started = false;
    bool loaded = false;
    bool formVisible = false;
    int generation = 0;
};

CmpState& State() {
    static CmpState s;
    return s;
}

// Runs fn after the delay unless ResetForTests came in between. A step scheduled in generation 0
// finds 1 after a reset and does nothing.
void Later(float seconds, std::function<void()> fn) {
    int generation = State().generation;
    SandboxAds::After(seconds, [generation, fn = std::move(fn)] {
        if (State().generation == generation) fn();
    });
}

const SandboxConsentSettings& Settings() {
    return SandboxAds::Settings().consent;
}

bool Gdpr() {
    return Settings().region == "gdpr";
}
bool Ccpa() {
    return Settings().region == "ccpa";
}

void ShowForm() {
    State().formVisible = true;
    SandboxAdsView::Ensure();
    ConsentPlatform::OnFormShown.Raise();
    const std::string& answer = Settings().autoAnswer;
    // Any other value leaves the form open until Accept or Decline is called.
    if (answer == "accept" || answer == "decline") {
        bool accept = answer == "accept";
        Later(Settings().answerDelay, [accept] {
            // The form may have been answered by hand during the delay; the automatic answer must
            // not follow.
            if (!State().formVisible) return;
            if (accept)
                ConsentPlatform::Accept();
            else
                ConsentPlatform::Decline();
        });
    }
}

void Answer(bool accept) {
    // Accept and Decline have no effect without an open form, so one showing gives one answer.
    if (!State().formVisible) return;
    State().formVisible = false;
    if (Ccpa()) {
        // The two strings differ only in the third character, which is Y for a decline.
        Prefs::SetString("IABUSPrivacy_String", accept ? "1YNN" : "1YYN");
        Prefs::Save();
        ConsentPlatform::OnCcpaConsent.Raise(accept ? "1YNN" : "1YYN");
        return;
    }
    // A sandbox TCF string: readable, not a real encoding of purposes and vendors.
    ConsentChoice choice{accept,
                         accept ? "CSandboxTCF.AllPurposes.AllVendors" : "CSandboxTCF.NoPurposes"};
    // Stored before the events are raised, so a handler calling GetTCString already sees the new
    // choice.
    Prefs::SetString(ConsentPlatform::kTcStringKey, choice.tcString);
    Prefs::Save();
    ConsentPlatform::OnIabVendorConsent.Raise(choice);
    ConsentPlatform::OnNonIabVendorConsent.Raise(choice);
    ConsentPlatform::OnAdditionalConsent.Raise(choice);
}

}  // namespace

std::string PingResult::ToString() const {
    return std::string("{ gdprApplies: ") + (gdprApplies ? "True" : "False") + " }";
}

void ConsentPlatform::Start(const std::string& publisherCode, bool /*showAdvertisingIdPrompt*/) {
    if (State().started) return;
    State().started = true;
    if (publisherCode.empty()) Log::Warning("Consent sandbox: started without a publisher code.");
    // Started() stays true here although no event will follow, so callers cannot rely on an answer
    // arriving.
    if (Settings().neverAnswers) return;
    Later(Settings().latency, [] {
        if (!Settings().loadError.empty()) {
            OnLoadError.Raise(Settings().loadError);
            return;
        }
        State().loaded = true;
        PingResult ping{Gdpr()};
        OnFormLoaded.Raise(ping);
        // A stored string means the player has answered before, so the form is skipped;
        // ForceDisplay still shows it.
        if (Gdpr() && Prefs::GetString(kTcStringKey).empty()) ShowForm();
        // This region gets its event on each successful load, with "1YNN" when nothing is stored.
        if (Ccpa()) OnCcpaConsent.Raise(Prefs::GetString("IABUSPrivacy_String", "1YNN"));
    });
}

bool ConsentPlatform::Started() {
    return State().started;
}

void ConsentPlatform::ForceDisplay() {
    if (!State().loaded) {
        Log::Warning("Consent sandbox: the form has not loaded, nothing to display.");
        return;
    }
    ShowForm();
}

std::string ConsentPlatform::GetTCString() {
    return Prefs::GetString(kTcStringKey);
}

bool ConsentPlatform::FormVisible() {
    return State().formVisible;
}
void ConsentPlatform::Accept() {
    Answer(true);
}
void ConsentPlatform::Decline() {
    Answer(false);
}

void ConsentPlatform::ResetForTests() {
    // The generation is carried over and raised rather than set back to 0, otherwise old delayed
    // steps would match again.
    int generation = State().generation + 1;
    State() = CmpState{};
    State().generation = generation;
    OnFormLoaded.Clear();
    OnFormShown.Clear();
    OnLoadError.Clear();
    OnIabVendorConsent.Clear();
    OnNonIabVendorConsent.Clear();
    OnAdditionalConsent.Clear();
    OnCcpaConsent.Clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&ConsentPlatform::ResetForTests);
}  // namespace

}  // namespace Rz::Consent
