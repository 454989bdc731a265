// One headless frame of a car-mode level mid-play, from the authored gameplay scene: the
// roaming tornado on its navigation mesh, the wandering tornadoes of the level's spawner, the
// stone rain and its whirl, the player's car and the display updating. Goal: at most 2 ms a
// frame on one core, as for the Rampage frame (bench_rampage).

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/RerizorSpawner.h"
#include "gameplay/StonesSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/packages/ObjectPool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/PlatformModules.h"

namespace {

void BM_CarModeFrame(benchmark::State& state) {
    using VornikInteractive::Lumo::Generic::GameMode;
    using VornikInteractive::Lumo::Generic::Scenes;
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    char folder[] = "/tmp/rz-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary data folder");
        return;
    }
    Rz::DataFolder::SetPath(folder);
    Rz::Random::SetSeed(4);
    Rz::Engine engine;
    Rz::HeadlessRunner runner(engine);
    Rerizor::RegisterAllComponents();
    Rz::InstallHeadlessModules(engine);
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    Rz::UseAssetFolder(Rz::DefaultAssetFolder());
    Rz::SceneManager::SetBuildList({"SplashScreen", "LoadingScreen", "MainMenu", "LevelSelection",
                                    "PlayerSelection", "RerizorSelection", "Prototype"});
    GameManager& gm = GameManager::Instance();
    gm.InitializeGame();
    gm.SessionStartScene = Scenes::LevelSelection;
    gm.CurrentGameMode = GameMode::LevelMode;
    gm.CurrentLevel = 10;  // the roaming tornado, a spawner and the stone rain
    if (SaveData::Instance) SaveData::Instance->carTutorial = true;
    if (!Rz::SceneManager::LoadScene("Prototype")) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    runner.RunFrames(2);
    auto* gc = gm.GC.Get();
    if (!gc) {
        state.SkipWithError("no level controller");
        return;
    }
    runner.RunSeconds(1);
    gc->HideLevelBrief();
    // The spawner's tornadoes are out by 6 s; the stones have been falling since the start.
    runner.RunSeconds(9);
    auto* spawner = Rz::FindObjectOfType<RerizorSpawner>();
    auto* rain = Rz::FindObjectOfType<StonesSpawner>();
    const int wanderers = spawner ? static_cast<int>(spawner->Spawned().size()) : 0;
    if (wanderers < 2 || !rain) {
        state.SkipWithError("the level's hazards are not out");
        return;
    }
    // Keep the level open however long the measurement runs.
    for (auto _ : state) {
        gc->LevelTime = 60;
        HudWidgets::SetFill(gc->healthBarFill.Get(), 1.f);
        engine.Frame(1.0 / 60);
    }
    state.counters["wanderers"] = wanderers;
    state.counters["stones"] = rain->_stones ? Rz::ObjectPool::ActiveCount(*rain->_stones) : 0;
    engine.Shutdown();
}
BENCHMARK(BM_CarModeFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
