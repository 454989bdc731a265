/*
 * Registers the consent components and offers the consent step to the mediation. A ConsentStep
 * adds a Pivra_PrivacyConsent to the mediation object on each Run, hooks the caller's functions to
 * two static events, and then starts the component. The other calls are passed on to the component
 * of the last run. Since the events are static and outlive the step, subscriptions are tracked and
 * taken back on the next Run and on destruction.
 */
#include "analytics/ConsentRegistration.h"

#include <memory>

#include "analytics/Pivra_GoogleChoice.h"
#include "analytics/Pivra_InMobiChoice.h"
#include "analytics/Pivra_PrivacyConsent.h"
#include "interfaces/GameServices.h"
#include "interfaces/IConsentStep.h"
#include "platform/engine/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterConsentComponents() {
    Rz::RegisterComponent<Pivra_PrivacyConsent>();
    Rz::RegisterComponent<Pivra_InMobiChoice>();
    Rz::RegisterComponent<Pivra_GoogleChoice>();
}

namespace {

// The consent step of one engine: the step component of the last run, and the mediation's
// hooks on the step's two events.
class ConsentStep final : public Game::IConsentStep {
  public:
    // The settled listener captures this, so it must not stay on the static event after the step
    // is gone.
    ~ConsentStep() override { Unsubscribe(); }

    Rz::Behaviour* Run(Rz::GameObject& mediationObject, Hooks hooks) override {
        // Drops the hooks of the previous run; otherwise a second Run would leave both sets of
        // hooks listening.
        Unsubscribe();
        auto* step = mediationObject.AddComponent<Pivra_PrivacyConsent>();
        step_ = Rz::Ref<Pivra_PrivacyConsent>(step);
        settledToken_ =
            Pivra_PrivacyConsent::OnInitialized.Add([this, settled = std::move(hooks.settled)] {
                // Settled once per run: later raises (another step) are not this run's.
                Pivra_PrivacyConsent::OnInitialized.Remove(settledToken_);
                // Tells Unsubscribe that this token has already been given back, so it is not
                // removed twice.
                settledSubscribed_ = false;
                if (settled) settled();
            });
        settledSubscribed_ = true;
        // Unlike the settled hook, this one stays on after its first call, so each closing of the
        // form is reported until the next Run or destruction.
        closedToken_ = Pivra_InMobiChoice::OnFormClosed.Add([closed = std::move(hooks.formClosed)] {
            if (closed) closed();
        });
        closedSubscribed_ = true;
        // Started last, so that events raised from inside Initialize already find both hooks.
        step->Initialize();
        return step;
    }

    void ShowConsent() override {
        // Without a live component this does nothing; the queries below then answer false, or no
        // string.
        if (auto* step = step_.Get()) step->ShowConsent();
    }
    bool IsConsentRequired() const override {
        auto* step = step_.Get();
        return step && step->IsConsentRequired();
    }
    bool IsFormOpen() const override {
        auto* step = step_.Get();
        return step && step->IsFormOpen();
    }
    std::optional<std::string> GetTCFString() const override {
        auto* step = step_.Get();
        return step ? step->GetTCFString() : std::nullopt;
    }

  private:
    // The flags decide what is removed, not the tokens, whose starting 0 says nothing about a
    // subscription. Calling this twice in a row is therefore harmless.
    void Unsubscribe() {
        if (settledSubscribed_) Pivra_PrivacyConsent::OnInitialized.Remove(settledToken_);
        if (closedSubscribed_) Pivra_InMobiChoice::OnFormClosed.Remove(closedToken_);
        settledSubscribed_ = closedSubscribed_ = false;
    }

    Rz::Ref<Pivra_PrivacyConsent> step_;
    int settledToken_ = 0, closedToken_ = 0;
    bool settledSubscribed_ = false, closedSubscribed_ = false;
};

}  // namespace

void InstallConsentServices(Game::GameServices& services) {
    services.Provide<Game::IConsentStep>(std::make_shared<ConsentStep>());
}
