/*
 * Ties the analytics components to the rest of the program in two calls.
 * RegisterAnalyticsComponents makes the component types known to the registry and fills two
 * adapter slots, through which an adapter can be found or added as a plain PivraAnalyticsAdapter.
 * InstallAnalyticsServices puts the service objects into a GameServices; two of them act on the
 * mediation object they are handed, one running the tracking step and the other attaching the
 * remote configuration holder.
 */
#include "analytics/AnalyticsRegistration.h"

#include <memory>

#include "analytics/ConsentRegistration.h"
#include "analytics/Pivra_AppTracking.h"
#include "analytics/Pivra_Firebase.h"
#include "analytics/Pivra_GameAnalytics.h"
#include "analytics/Pivra_InertAdapters.h"
#include "analytics/Pivra_RemoteConfig.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAppTracking.h"
#include "interfaces/IRemoteConfigService.h"
#include "mediation/Pivra.h"
#include "platform/engine/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {

// Builds the pair of functions of a slot, find first and add second. T has to derive from
// PivraAnalyticsAdapter, or the returned pointers do not convert.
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

    // Only these two adapters get a slot here; the other six types are just registered.
    PivraAnalyticsAdapter::GameAnalytics = SlotOf<Pivra_GameAnalytics>();
    PivraAnalyticsAdapter::Firebase = SlotOf<Pivra_Firebase>();
}

namespace {

class AppTrackingService final : public Game::IAppTracking {
  public:
    Rz::Behaviour* Run(Rz::GameObject& mediationObject, std::function<void(int)> done) override {
        auto* tracking = mediationObject.AddComponent<Pivra_AppTracking>();
        // Add returns the token only after the lambda exists, so the lambda shares an int that is
        // filled in afterwards. The event is static: a listener left on it would also hear the
        // answers of later runs.
        auto token = std::make_shared<int>(0);
        *token = Pivra_AppTracking::OnAuthorizationRequestCompleted.Add(
            [token, done = std::move(done)](int state) {
                Pivra_AppTracking::OnAuthorizationRequestCompleted.Remove(*token);
                done(state);
            });
        // Has to come after Add: with a stored answer Initialize raises the event at once, and
        // done then runs before Run returns.
        tracking->Initialize();
        return tracking;
    }
};

class RemoteConfigService final : public Game::IRemoteConfigService {
  public:
    void AttachTo(Rz::GameObject& mediationObject) override {
        if (!mediationObject.GetComponent<Pivra_RemoteConfig>())
            mediationObject.AddComponent<Pivra_RemoteConfig>();
    }
};

}  // namespace

void InstallAnalyticsServices(Game::GameServices& services) {
    services.Provide<Game::IRemoteData>(std::make_shared<RemoteDataService>());
    services.Provide<Game::IRemoteConfigService>(std::make_shared<RemoteConfigService>());
    services.Provide<Game::IAppTracking>(std::make_shared<AppTrackingService>());
    InstallConsentServices(services);
}
