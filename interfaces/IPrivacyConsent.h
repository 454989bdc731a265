#pragma once
// The consent dialog of the mediation library, opened again on the player's request (the main
// menu's privacy button). Without the mediation the button does nothing.

namespace Game {

class IPrivacyConsent {
  public:
    static constexpr const char* kServiceName = "IPrivacyConsent";

    virtual ~IPrivacyConsent() = default;

    // Shows the consent form; the player's answer is stored as on the first start.
    virtual void ShowConsentDialogue() = 0;
};

}  // namespace Game
