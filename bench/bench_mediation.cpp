// Costs of the mediation's hot paths: applying the server's ad configuration (parsing the
// priority text) and one full priority walk of an interstitial show that finds nothing.

#include <benchmark/benchmark.h>

#include "mediation/Pivra.h"
#include "mediation/PivraSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

namespace {

using VornikGames::Shared::AdConfig;

// Puts both settings singletons into a known state, with advertisements on and default mediation
// settings. Each benchmark calls it first, because the instances are process-wide and a previous
// benchmark may have changed them; anything set on them earlier is lost.
void Setup() {
    VornikGames::Shared::SharedUtils::EnableLogs = false;  // measure the walk, not the console
    auto lumo = std::make_unique<VornikGames::Lumo::Settings::LumoSettings>();
    lumo->EnableAdvertisements = true;
    VornikGames::Lumo::Settings::LumoSettings::SetInstanceForTests(std::move(lumo));
    PivraSettings::SetInstance(std::make_unique<PivraSettings>());
}

void BM_ApplyServerConfiguration(benchmark::State& state) {
    Setup();
    AdConfig config;
    config.Platform = "Google";
    config.ConfigData = VornikGames::Shared::ConfigData{};
    // The list mixes quoted names with bare numbers, so parsing has to cope with both forms in one
    // text.
    config.ConfigData->NetworkPriority = "[\"ADMOB\", \"MEDIATION\", 0, 1]";
    config.AdIds = VornikGames::Shared::AdIds{};
    config.AdIds->ISKey = " 0a1b2c3d ";
    config.AdIds->AdmobAppId = "ca-app-pub-0~0";
    // Three equal entries, so the result does not depend on which of them is picked.
    std::vector<AdConfig> configs{config, config, config};
    for (auto _ : state) {
        PivraSettings::SetMediationDataFromServer(configs);
        benchmark::DoNotOptimize(PivraSettings::GetNetworkPriority().data());
    }
}
BENCHMARK(BM_ApplyServerConfiguration);

void BM_InterstitialWalkWithoutAdapters(benchmark::State& state) {
    Setup();
    Rz::Engine engine;
    Rz::HeadlessRunner runner(engine);
    // Must follow Setup, which replaces the instance. The list becomes 2 or 8 copies of one
    // network, so the benchmark's argument sets the length of the walk.
    PivraSettings::Instance().NetworkPriority.assign(static_cast<size_t>(state.range(0)),
                                                     VornikGames::Shared::Networks::ADMOB);
    Pivra& pivra = *Rz::GameObject::Create("Pivra").AddComponent<Pivra>();
    int n = 0;
    for (auto _ : state) {
        pivra.ShowInterstitial("LevelComplete", 0);
        // Clean-up happens once per 256 shows, since pausing the timer has a cost of its own that
        // would distort such a short operation.
        if (++n % 256 == 0) {
            state.PauseTiming();
            pivra.StopAllCoroutines();  // the scheduled reloads pile up otherwise
            runner.RunFrames(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InterstitialWalkWithoutAdapters)->Arg(2)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
