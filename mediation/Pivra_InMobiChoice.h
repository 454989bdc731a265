#pragma once
// The adapter of the consent-management platform: starts it with the publisher code, keeps
// whether GDPR applies to this player, stores the outcome in "ConsentState" and raises
// OnInitialized once per run when consent is settled.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeInfo.h"

class Pivra_InMobiChoice : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_InMobiChoice)
  public:
    // The publisher's account code at the platform (a deployment value, never logged).
    static inline std::string PublisherCode = "p-SANDBOX1-TEST";

    static inline Rz::Event<> OnInitialized;
    bool initialized = false;
    bool isConsentRequired = false;
    bool IsConsentRequired() const { return isConsentRequired; }

    void Init();
    void ForceShow();
    std::string GetTCString() const;

    void OnDestroy() override;

  private:
    void Complete();
    static void StoreAnswered();
    static void ResumeAds();
    std::vector<std::function<void()>> unsubscribers_;
};
