#include "analytics/AnalyticsRegistration.h"

#include <memory>

#include "analytics/Pivra_AppTracking.h"
#include "analytics/Pivra_Firebase.h"
#include "analytics/Pivra_GameAnalytics.h"
#include "analytics/Pivra_InertAdapters.h"
#include "analytics/Pivra_RemoteConfig.h"
#include "interfaces/GameServices.h"
#include "interfaces/IRemoteConfigService.h"
#include "mediation/Pivra.h"
#include "platform/engine/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {

template <class T>
PivraAnalyticsAdapter::Slot SlotOf() {
    return {[](Rz::GameObject& go) -> PivraAnalyticsAdapter* { return go.GetComponent<T>(); },
            [](Rz::GameObject& go) -> PivraAnalyticsAdapter* { return go.AddComponent<T>(); }};
}

}  // namespace

void RegisterAnalyticsComponents() {
    Rz::RegisterComponent<Pivra_GameAnalytics>();
    Rz::RegisterComponent<Pivra_Firebase>();
    Rz::RegisterComponent<Pivra_RemoteConfig>();
    Rz::RegisterComponent<Pivra_AppTracking>();
    Rz::RegisterComponent<Pivra_ByteBrew>();
    Rz::RegisterComponent<Pivra_Kochava>();
    Rz::RegisterComponent<Pivra_Facebook>();
    Rz::RegisterComponent<Pivra_AppLovin>();

    PivraAnalyticsAdapter::GameAnalytics = SlotOf<Pivra_GameAnalytics>();
    PivraAnalyticsAdapter::Firebase = SlotOf<Pivra_Firebase>();
}

namespace {

class RemoteConfigService final : public Game::IRemoteConfigService {
  public:
    void AttachTo(Rz::GameObject& mediationObject) override {
        if (!mediationObject.GetComponent<Pivra_RemoteConfig>())
            mediationObject.AddComponent<Pivra_RemoteConfig>();
    }
};

}  // namespace

void InstallAnalyticsServices(Rz::Engine& engine) {
    auto& services = Game::GameServices::Of(engine);
    services.Provide<Game::IRemoteData>(std::make_shared<RemoteDataService>());
    services.Provide<Game::IRemoteConfigService>(std::make_shared<RemoteConfigService>());
}
