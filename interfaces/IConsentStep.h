#pragma once
// The privacy-consent step that gates the mediation's start (the analytics library's consent
// classes). Promises:
//   - `Run` adds the step to the mediation's object and starts it; call it once per object.
//   - `settled` is called at most once per run, when consent is settled: answered now (consent
//     or decline), answered on an earlier start, or not needed for this player. It is never
//     called when the consent platform fails to load or never answers; the mediation then
//     stays stopped for the run, and the next start tries again.
//   - `formClosed` is called each time the consent form leaves the screen (answered or failed).
//   - The answer is kept in the preference store under "ConsentState": 0 the question is still
//     open, 1 consent given or not needed, 2 declined.
// The queries answer for the step of the last `Run` (false, or nothing, before it).
// Without the service the mediation starts as when consent is not needed.

#include <functional>
#include <optional>
#include <string>

namespace Rz {
class Behaviour;
class GameObject;
}  // namespace Rz

namespace Game {

class IConsentStep {
  public:
    static constexpr const char* kServiceName = "IConsentStep";
    virtual ~IConsentStep() = default;

    struct Hooks {
        std::function<void()> settled;
        std::function<void()> formClosed;
    };

    // Adds the step to the mediation's object and starts it; returns its component.
    virtual Rz::Behaviour* Run(Rz::GameObject& mediationObject, Hooks hooks) = 0;

    // Shows the consent form again (the player's request); the answer is stored as at the
    // first start and does not settle the step a second time.
    virtual void ShowConsent() = 0;
    // Whether GDPR applies to this player, as the consent platform reported.
    virtual bool IsConsentRequired() const = 0;
    // The consent form is on screen: no ad may be requested or shown meanwhile.
    virtual bool IsFormOpen() const = 0;
    // The consent platform's TCF consent string; nothing before `Run`.
    virtual std::optional<std::string> GetTCFString() const = 0;
};

}  // namespace Game
