/*
 * Puts one consent adapter on its own game object and passes that adapter's completion on as its
 * own OnInitialized event. Initialize must run first: until then the queries answer with neutral
 * values and ShowConsent does nothing. The subscription to the adapter's static event is tracked
 * by token_ and subscribed_, and is dropped either on completion or on destruction, whichever
 * comes first. The region check is a separate coroutine that only sets Region.
 */
#include "analytics/Pivra_PrivacyConsent.h"

#include "analytics/Pivra_InMobiChoice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunState.h"
#include "platform/serialize/Json.h"
#include "platform/services/Http.h"
#include "platform/services/Prefs.h"
#include "project/PivraLog.h"
#include "project/SharedUtils.h"

void Pivra_PrivacyConsent::Initialize() {
    PivraLog::Info("Initializing Privacy consent form !");
    // Written only when the key is absent, so an answer from an earlier run survives and the
    // adapter can settle consent from it.
    if (!Rz::Prefs::HasKey("ConsentState")) {
        Rz::Prefs::SetInt("ConsentState", 0);
        Rz::Prefs::Save();
    }
    inMobiChoice = Rz::Ref<Pivra_InMobiChoice>(GetGameObject().AddComponent<Pivra_InMobiChoice>());
    Rz::Ref<Pivra_PrivacyConsent> self(this);
    // Subscribed before Init starts the platform, so even a completion raised during Init is
    // forwarded.
    token_ = Pivra_InMobiChoice::OnInitialized.Add([self] {
        if (auto* c = self.Get()) c->OnConsentInitialized();
    });
    subscribed_ = true;
    inMobiChoice->Init();
}

void Pivra_PrivacyConsent::OnConsentInitialized() {
    // Unsubscribing comes before the raise, so listeners already see this step as finished and a
    // later completion is not forwarded again.
    if (subscribed_) {
        Pivra_InMobiChoice::OnInitialized.Remove(token_);
        subscribed_ = false;
    }
    PivraLog::Info("Privacy consent has been initialized current status is: " +
                   std::to_string(Rz::Prefs::GetInt("ConsentState")));
    OnInitialized.Raise();
}

void Pivra_PrivacyConsent::ShowConsent() {
    if (auto* c = inMobiChoice.Get()) c->ForceShow();
}

std::optional<std::string> Pivra_PrivacyConsent::GetTCFString() const {
    // An empty optional means there is no adapter yet, which a caller can tell apart from an empty
    // consent string.
    if (auto* c = inMobiChoice.Get()) return c->GetTCString();
    return std::nullopt;
}

bool Pivra_PrivacyConsent::IsFormOpen() const {
    auto* c = inMobiChoice.Get();
    return c && c->IsFormOpen();
}

std::string Pivra_PrivacyConsent::RegionServiceBase() {
    return RegionServiceUrl.empty() ? VornikGames::Shared::SharedUtils::CoreUrl()
                                    : RegionServiceUrl;
}

bool Pivra_PrivacyConsent::IsConsentRequired() const {
    auto* c = inMobiChoice.Get();
    return c ? c->IsConsentRequired() : false;
}

Rz::Routine Pivra_PrivacyConsent::DetectRegionViaGoogleService() {
    auto request = Rz::Http::Get(RegionServiceBase() + "/getconfig/pubvendors");
    // A named awaiter holding a plain pointer: g++ 12 destroys a capturing temporary inside a
    // co_await expression twice. The request itself lives in this frame.
    Rz::HttpRequest* pending = request.get();
    auto answered = Rz::Wait::Until([pending] { return pending->IsDone(); });
    co_await answered;
    if (request->Result() != Rz::HttpResult::Success) {
        Region = EEARegionStatus::Unknown;
        VornikGames::Shared::SharedUtils::ShowMessage_Pivra(
            "Region Status : Validate EEA region status via Google service error: " +
            request->Error());
        co_return;
    }
    GoogleServiceResponse response;
    std::string error;
    if (!Rz::Json::Read(request->Text(), response, &error)) {
        Region = EEARegionStatus::Unknown;
        PivraLog::Error("Region Status : Validate EEA region status via Google service error: " +
                        error);
        co_return;
    }
    // The service's flag also covers the case where it cannot tell, so InEEA can mean "unknown" to
    // the service, while Unknown here means the request or its parsing failed.
    Region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
    // Indexed by the enum's value, so the order must follow EEARegionStatus.
    const char* names[] = {"Unknown", "InEEA", "NotInEEA"};
    PivraLog::Info(std::string("Region Status : ") + names[static_cast<int>(Region)]);
}

void Pivra_PrivacyConsent::OnDestroy() {
    // The static event outlives this component, so a handler still registered has to be removed
    // here.
    if (subscribed_) {
        Pivra_InMobiChoice::OnInitialized.Remove(token_);
        subscribed_ = false;
    }
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine([] { Pivra_PrivacyConsent::OnInitialized.Clear(); });
}  // namespace
