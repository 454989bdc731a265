#include "mediation/MediationRegistration.h"

#include "core/OptionalServices.h"
#include "core/SaveData.h"
#include "mediation/MediationInspector.h"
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

    // Medium rectangles and interstitials wait until the player has finished the first mode.
    Pivra::FirstModePlayed = [] {
        return SaveData::Instance && SaveData::Instance->FirstModePlayed;
    };

    OptionalServices::InitializeMediation = [](const Pivra::AdConfigList& configs,
                                               const Pivra::CampaignList& campaigns) {
        Pivra* p = Pivra::Instance();
        if (!p) {
            // No scene carried the library: make the persistent one here, so ads still start.
            p = Rz::GameObject::Create("Pivra").AddComponent<Pivra>();
        }
        p->Initialize(configs, campaigns);
    };
    OptionalServices::SubscribeAppOpenLoadFailed = [](std::function<void()> handler) {
        Pivra::OnAppOpenLoadFailedEvent.Add(std::move(handler));
    };
    OptionalServices::SubscribeAppOpenClosed = [](std::function<void()> handler) {
        Pivra::OnAppOpenClosedEvent.Add(std::move(handler));
    };
    OptionalServices::MediationSetPlatform = [](VornikGames::Shared::Platforms platform) {
        PivraSettings::SetPlatform(platform);
    };
    OptionalServices::MediationSetLogs = [](bool logs) { PivraSettings::SetLogs(logs); };
    OptionalServices::MediationSetBrand = [](VornikGames::Shared::Brands brand) {
        PivraSettings::SetBrand(brand);
    };
}
