/*
 * Connects the mediation library to the game: one function registers its component types and the
 * cross-promotion hooks, the other provides its services. The service adapters here keep no state;
 * they look up the Pivra instance at the call or go to static events and settings, so they can be
 * installed before an instance exists.
 */
#include "mediation/MediationRegistration.h"
#include "interfaces/IPrivacyConsent.h"

#include "mediation/MediationInspector.h"
#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
#include "mediation/Pivra_SpotlightAd.h"
#include "mediation/Pivra_VornikAds.h"
#include "platform/engine/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "project/MrecShow.h"
#include "project/NativeVideoEnabler.h"
#include "project/checkRewardedAD.h"

void RegisterMediationComponents() {
    Rz::RegisterComponent<Pivra>();
    Rz::RegisterComponent<MediationInspector>();
    Rz::RegisterComponent<Pivra_AdMob>();
    Rz::RegisterComponent<Pivra_IronSource>();
    Rz::RegisterComponent<MrecShow>();
    Rz::RegisterComponent<NativeVideoEnabler>();
    Rz::RegisterComponent<checkRewardedAD>();
    Rz::RegisterComponent<Pivra_VornikAds>();
    Rz::RegisterComponent<Pivra_SpotlightAd>();
    // The first function finds the network already on an object, the second adds one. The written
    // return types convert the component pointer to the base class pointer that both hooks share.
    PivraCrossPromoNetwork::VornikAds = {[](Rz::GameObject& go) -> PivraCrossPromoNetwork* {
                                             return go.GetComponent<Pivra_VornikAds>();
                                         },
                                         [](Rz::GameObject& go) -> PivraCrossPromoNetwork* {
                                             return go.AddComponent<Pivra_VornikAds>();
                                         }};
}

namespace {

// The mediation as the project start-up drives it.
class PivraMediation final : public Game::IMediationService {
  public:
    void Initialize(const AdConfigList& configs, const CampaignList& campaigns) override {
        // Looked up on each call, so a repeated call feeds the current instance instead of making
        // another object.
        Pivra* p = Pivra::Instance();
        if (!p) {
            // No scene carried the library: make the persistent one here, so ads still start.
            p = Rz::GameObject::Create("Pivra").AddComponent<Pivra>();
        }
        p->Initialize(configs, campaigns);
    }
    // The token from Add is dropped, so the handler cannot be removed through this service;
    // whatever it captures must last for the rest of the run.
    void SubscribeAppOpenLoadFailed(std::function<void()> handler) override {
        Pivra::OnAppOpenLoadFailedEvent.Add(std::move(handler));
    }
    void SubscribeAppOpenClosed(std::function<void()> handler) override {
        Pivra::OnAppOpenClosedEvent.Add(std::move(handler));
    }
    // The settings are static, so this and the two setters below work before Initialize has made
    // an instance.
    void SetPlatform(VornikGames::Shared::Platforms platform) override {
        PivraSettings::SetPlatform(platform);
    }
    void SetLogs(bool enabled) override { PivraSettings::SetLogs(enabled); }
    void SetBrand(VornikGames::Shared::Brands brand) override { PivraSettings::SetBrand(brand); }
};

class PivraConsent final : public Game::IPrivacyConsent {
  public:
    void ShowConsentDialogue() override {
        if (Pivra* p = Pivra::Instance()) p->ShowConsentDialogue();
    }
};

}  // namespace

// Provides the services whether or not an instance exists, so finding one does not mean ads are
// ready. Until then ad requests show nothing, the reward query answers false and events are
// dropped.
void InstallMediationServices(Game::GameServices& services) {
    services.Provide<Game::IAdsService>(std::make_shared<MediationAds>());
    services.Provide<Game::IAnalyticsEvents>(std::make_shared<MediationEvents>());
    services.Provide<Game::IMediationService>(std::make_shared<PivraMediation>());
    services.Provide<Game::IPrivacyConsent>(std::make_shared<PivraConsent>());
}
