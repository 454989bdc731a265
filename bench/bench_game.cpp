// The game as `rerizor --headless --mode rampage --autoplay` runs it: the whole Prototype scene,
// every module the app installs and the bot, one frame at a time. Reported per configuration:
// the mean, the 99th percentile and the worst frame, and the objects active in the scenes.
// The tiled maps (tools/map_generator/generate_map.py --tile N) show how the frame grows with
// the map: the goal is a frame-cost ratio over 1x1 of at most 1.25 times the ratio of active
// objects. Goals for 1x1: mean under 0.5 ms, 99th percentile under 1 ms. Start-up measures the
// set-up of the app up to the end of its first frame (goal: under 120 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/serialize/Resources.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/services/DataFolder.h"
#include "platform/services/HttpClient.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kBuildList = {
    "SplashScreen",     "LoadingScreen", "MainMenu", "LevelSelection", "PlayerSelection",
    "RerizorSelection", "Prototype",     "GamePlay", "Tutorial"};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The asset folder with the map's props tiled n x n (the source tree's own for n = 1).
std::string AssetsTiled(int n) {
    const std::string source = Rz::DefaultAssetFolder();
    if (n == 1) return source;
    const fs::path dir = fs::temp_directory_path() / ("rz-bench-assets-tile" + std::to_string(n));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::copy(source, dir, fs::copy_options::recursive, ec);
    if (ec) return {};
    const std::string generator = source + "/../tools/map_generator/generate_map.py";
    const std::string command = "python3 '" + generator + "' --tile " + std::to_string(n) +
                                " --out '" + (dir / "Resources").string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return dir.string();
}

std::string FreshDataFolder() {
    std::string pattern = (fs::temp_directory_path() / "rz-bench-game-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

int ActiveObjects() {
    int n = 0;
    Rz::detail::ForEachActiveObject([&](Rz::GameObject&) {
        ++n;
        return true;
    });
    return n;
}

// The app's set-up (GameApp::Setup) for a headless Rampage run with the bot.
// With `toLevel`, frames run until the splash has handed over to the level.
std::unique_ptr<Rz::Engine> StartGame(const std::string& assets, uint64_t seed, bool toLevel) {
    Rerizor::AppOptions o;
    o.headless = true;
    o.mode = "rampage";
    o.autoplay = true;
    o.seed = seed;
    o.dataDir = FreshDataFolder();
    o.assets = assets;
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Off);
    Rz::Random::SetSeed(seed);
    Rz::DataFolder::SetPath(o.dataDir);
    auto engine = std::make_unique<Rz::Engine>();
    Rz::Resources::ClearCache();
    Rz::UseAssetFolder(assets);
    Rz::SceneManager::SetBuildList(kBuildList);
    Rerizor::RegisterAllComponents();
    Rerizor::InstallModules(*engine, o, nullptr);
    Rerizor::ApplyGameOptions(o);
    // As the app does: the splash opens and hands over to the mode asked for.
    if (!Rz::SceneManager::LoadScene(Rerizor::AppOptions{}.scene)) return nullptr;
    if (!toLevel) return engine;
    for (int i = 0; i < 3600; ++i) {
        const Rz::Scene* active = Rz::SceneManager::GetActive();
        if (active && active->Name() == "Prototype") return engine;
        Rz::HttpClient::Instance().WaitIdle(5.0);
        engine->Frame(1.0 / 60);
    }
    return nullptr;
}

struct FrameFigures {
    double mean = 0, p99 = 0, worst = 0;
    int objects = 0;
};
std::map<int, FrameFigures> g_tiled;

void BM_RampageHeadlessWithBot(benchmark::State& state) {
    const int tile = static_cast<int>(state.range(0));
    const std::string assets = AssetsTiled(tile);
    if (assets.empty()) {
        state.SkipWithError("the tiled map could not be generated");
        return;
    }
    for (auto _ : state) {
        auto engine = StartGame(assets, 3, true);
        if (!engine) {
            state.SkipWithError("the Prototype scene did not open");
            return;
        }
        const double step = 1.0 / 60;
        for (int i = 0; i < 480; ++i)  // the briefing closes, the bot is under way
            engine->Frame(step);
        std::vector<double> frames;
        int objects = 0;
        for (int i = 0; i < 1800 && !Autoplay::Finished(); ++i) {
            Rz::HttpClient::Instance().WaitIdle(5.0);
            const auto t0 = Clock::now();
            engine->Frame(step);
            frames.push_back(Ms(Clock::now() - t0));
            if (i == 0) objects = ActiveObjects();
        }
        double total = 0;
        for (double f : frames)
            total += f;
        state.SetIterationTime(total / 1000);
        std::sort(frames.begin(), frames.end());
        FrameFigures fig;
        fig.mean = total / static_cast<double>(frames.size());
        fig.p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        fig.worst = frames.back();
        fig.objects = objects;
        g_tiled[tile] = fig;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["mean_ms"] = fig.mean;
        state.counters["p99_ms"] = fig.p99;
        state.counters["max_ms"] = fig.worst;
        state.counters["objects"] = objects;
        if (tile > 1 && g_tiled.count(1)) {
            const FrameFigures& base = g_tiled[1];
            const double cost = fig.mean / base.mean;
            const double size = static_cast<double>(objects) / base.objects;
            state.counters["cost_ratio"] = cost;
            state.counters["objects_ratio"] = size;
            // Goal: at most 1.25.
            state.counters["cost_per_object_ratio"] = cost / size;
        }
        engine->Shutdown();
    }
}
BENCHMARK(BM_RampageHeadlessWithBot)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From nothing to the end of the first frame of a Rampage run (the app's set-up, the scene's
// load, one frame). Goal: under 120 ms.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    const std::string assets = AssetsTiled(1);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto engine = StartGame(assets, 3, false);
        if (!engine) {
            state.SkipWithError("the splash scene did not open");
            return;
        }
        engine->Frame(1.0 / 60);
        const double ms = Ms(Clock::now() - t0);
        state.SetIterationTime(ms / 1000);
        total += ms;
        state.counters["ratio_to_goal_120ms"] = total / static_cast<double>(++runs) / 120;
        engine->Shutdown();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
