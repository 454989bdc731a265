#pragma once
// The adapter of the consent-management platform: starts it with the publisher code, keeps
// whether GDPR applies to this player and whether its form is on screen, stores the outcome in
// "ConsentState" and raises OnInitialized once per run when consent is settled.
//
// "ConsentState": 0 the question is still open; 1 answered with consent, or consent does not
// apply; 2 answered with a decline (purposes and vendors refused, or a CCPA opt-out).

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"

class Pivra_InMobiChoice : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_InMobiChoice)
  public:
    static constexpr int kOpen = 0, kGranted = 1, kDeclined = 2;

    // The publisher's account code at the platform (a deployment value, never logged).
    static inline std::string PublisherCode = "p-SANDBOX1-TEST";
    // Seconds of real time the platform has to load or fail before it counts as failed.
    static inline float AnswerTimeout = 15.f;

    static inline Rz::Event<> OnInitialized;
    // The form left the screen (answered, or the platform failed).
    static inline Rz::Event<> OnFormClosed;
    bool initialized = false;
    bool isConsentRequired = false;
    bool IsConsentRequired() const { return isConsentRequired; }
    bool IsFormOpen() const { return formOpen_; }

    void Init();
    void ForceShow();
    std::string GetTCString() const;

    void OnDestroy() override;

  private:
    void Complete();
    void CloseForm();
    void StoreAnswer(bool granted);
    static void ResumeAds();
    Rz::Routine AnswerWatchdog();
    std::vector<std::function<void()>> unsubscribers_;
    bool formOpen_ = false;
    bool platformAnswered_ = false;
};
