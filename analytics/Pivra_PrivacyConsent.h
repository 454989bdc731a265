#pragma once
// The consent step that gates the mediation: records in "ConsentState" whether the consent
// question is still open (0) or settled (1), drives the consent platform through
// Pivra_InMobiChoice, and raises OnInitialized once consent is settled. The region check
// against the ad service's configuration endpoint is available but started by nothing.

#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"

class Pivra_InMobiChoice;

class Pivra_PrivacyConsent : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_PrivacyConsent)
  public:
    enum class EEARegionStatus { Unknown = 0, InEEA = 1, NotInEEA = 2 };

    struct GoogleServiceResponse {
        bool is_request_in_eea_or_unknown = false;
        bool IsFromEEA() const { return is_request_in_eea_or_unknown; }
        template <class V>
        void Fields(V& v) {
            v("is_request_in_eea_or_unknown", is_request_in_eea_or_unknown);
        }
    };

    // Base address of the ad service's configuration endpoint (a deployment setting); empty,
    // the default, asks the project-configuration server, which answers the same path.
    static inline std::string RegionServiceUrl;
    static std::string RegionServiceBase();

    static inline Rz::Event<> OnInitialized;
    Rz::Ref<Pivra_InMobiChoice> inMobiChoice;
    EEARegionStatus Region = EEARegionStatus::Unknown;

    void Initialize();
    void ShowConsent();
    std::optional<std::string> GetTCFString() const;
    bool IsConsentRequired() const;
    // The consent platform's form is on screen (no ad is requested meanwhile).
    bool IsFormOpen() const;
    Rz::Routine DetectRegionViaGoogleService();

    static void Methods(Rz::MethodTable<Pivra_PrivacyConsent>& m) {
        m("DetectRegionViaGoogleService", &Pivra_PrivacyConsent::DetectRegionViaGoogleService);
    }

    void OnDestroy() override;

  private:
    void OnConsentInitialized();
    int token_ = 0;
    bool subscribed_ = false;
};
