#pragma once
// Stand-in for the consent-management platform (CMP): it "loads" with a region taken from the
// ad sandbox settings (outside or inside the GDPR area, or California), shows its form when
// GDPR applies and no answer is stored, and turns an accept or decline on the form into the
// platform's consent events and a TCF consent string kept in its own preference key. The
// sandbox can also make it start and then never answer.
// Events are raised on the main thread.

#include <string>

#include "platform/engine/Event.h"

namespace Rz::Consent {

struct PingResult {
    bool gdprApplies = false;
    std::string ToString() const;
};

// What the player chose on the form, sent with each vendor and additional-consent event.
struct ConsentChoice {
    bool granted = false;  // the purposes and vendors were accepted
    std::string tcString;
};

class ConsentPlatform {
  public:
    // The key under which the platform keeps its TCF string across launches.
    static constexpr const char* kTcStringKey = "IABTCF_TCString";

    static void Start(const std::string& publisherCode, bool showAdvertisingIdPrompt);
    static bool Started();
    static void ForceDisplay();
    static std::string GetTCString();

    // The form, for a player (windowed), a test or the bot.
    static bool FormVisible();
    static void Accept();
    static void Decline();

    // Forgets the run's state and subscriptions (tests); the stored string stays.
    static void ResetForTests();

    static inline Event<const PingResult&> OnFormLoaded;
    static inline Event<> OnFormShown;
    static inline Event<const std::string&> OnLoadError;
    static inline Event<const ConsentChoice&> OnIabVendorConsent;
    static inline Event<const ConsentChoice&> OnNonIabVendorConsent;
    static inline Event<const ConsentChoice&> OnAdditionalConsent;
    static inline Event<const std::string&> OnCcpaConsent;
};

}  // namespace Rz::Consent
