#include "mediation/MediationRegistration.h"

#include "mediation/MediationInspector.h"
#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "mediation/PivraSettings.h"
#include "mediation/Pivra_AdMob.h"
#include "mediation/Pivra_IronSource.h"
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
}

namespace {

// The mediation as the project start-up drives it.
class PivraMediation final : public Game::IMediationService {
  public:
    void Initialize(const AdConfigList& configs, const CampaignList& campaigns) override {
        Pivra* p = Pivra::Instance();
        if (!p) {
            // No scene carried the library: make the persistent one here, so ads still start.
            p = Rz::GameObject::Create("Pivra").AddComponent<Pivra>();
        }
        p->Initialize(configs, campaigns);
    }
    void SubscribeAppOpenLoadFailed(std::function<void()> handler) override {
        Pivra::OnAppOpenLoadFailedEvent.Add(std::move(handler));
    }
    void SubscribeAppOpenClosed(std::function<void()> handler) override {
        Pivra::OnAppOpenClosedEvent.Add(std::move(handler));
    }
    void SetPlatform(VornikGames::Shared::Platforms platform) override {
        PivraSettings::SetPlatform(platform);
    }
    void SetLogs(bool enabled) override { PivraSettings::SetLogs(enabled); }
    void SetBrand(VornikGames::Shared::Brands brand) override { PivraSettings::SetBrand(brand); }
};

}  // namespace

void InstallMediationServices(Game::GameServices& services) {
    services.Provide<Game::IAdsService>(std::make_shared<MediationAds>());
    services.Provide<Game::IAnalyticsEvents>(std::make_shared<MediationEvents>());
    services.Provide<Game::IMediationService>(std::make_shared<PivraMediation>());
}
