// Save file cost: one whole write (JSON, key, scrambling, atomic replace with flush to disk) and
// one load of a record with 8 players and 4 modes. Goal: under 0.2 ms each. BM_SaveInFrame is a
// save as game code in a frame sees it (the record encoded, the bytes handed to the background
// writer), against a direct write in the same program. Goal: at most 0.05 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"
#include "platform/services/BackgroundFileWriter.h"
#include "platform/services/DataFolder.h"
#include "project/SharedUtils.h"

namespace {

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Off);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rz-bench-save-XXXXXX").string();
    if (mkdtemp(pattern.data())) Rz::DataFolder::SetPath(pattern);
    VornikGames::Shared::SharedUtils::ProjectID = 4711;
    VornikGames::Shared::SharedUtils::EnableLogs = false;
    SaveData::Instance = std::make_unique<SaveData>();
    auto& d = *SaveData::Instance;
    d.Coins = 123456;
    for (int i = 0; i < 8; ++i) {
        d.PlayersData.emplace_back(i < 3);
        d.PlayersData.back().playerName = "Player " + std::to_string(i);
        d.PlayersData.back().UpgradedAttributes = {true, false, true, false, i % 2 == 0};
    }
    for (int i = 0; i < 4; ++i)
        d.rerizorGameModes.emplace_back(i < 2);
    // The save system writes only a file it has loaded (or found absent) first.
    SaveData kept = d;
    Lumo_SaveSystem::LoadProgress();
    *SaveData::Instance = kept;
}

void BM_SaveWrite(benchmark::State& state) {
    Prepare();
    for (auto _ : state)
        Lumo_SaveSystem::SaveProgress();
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
    Prepare();
    Lumo_SaveSystem::SaveProgress();
    for (auto _ : state)
        Lumo_SaveSystem::LoadProgress();
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

// The in-memory part of a write, without the disk: JSON, key and scrambling.
void BM_SaveEncodeOnly(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        auto text = Lumo_SaveSystem::ScrambleText(Rz::Json::Write(*SaveData::Instance),
                                                  Lumo_SaveSystem::GetIntegerValue());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveEncodeOnly)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

// Saves once in each Update and keeps the time the call took.
struct Saver : Rz::Behaviour {
    RZ_COMPONENT(Saver)
    double seconds = 0;
    int saves = 0;
    void Update() override {
        const auto t0 = Clock::now();
        Lumo_SaveSystem::SaveProgress();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++saves;
    }
};

void BM_SaveInFrame(benchmark::State& state) {
    Prepare();
    constexpr int kSaves = 200;
    for (auto _ : state) {
        // Reference: the same saves written directly by the caller.
        const auto t0 = Clock::now();
        for (int i = 0; i < kSaves; ++i)
            Lumo_SaveSystem::SaveProgress();
        const double direct = std::chrono::duration<double>(Clock::now() - t0).count() / kSaves;

        Rz::Engine engine;
        auto* saver = Rz::GameObject::Create("Saver").AddComponent<Saver>();
        for (int i = 0; i < kSaves + 1; ++i)  // the first frame starts the behaviour
            engine.Frame(1.0 / 60);
        Rz::BackgroundFileWriter::WaitIdle();
        const double caller = saver->seconds / saver->saves;
        state.SetIterationTime(caller);
        state.counters["caller_ms"] = caller * 1e3;
        state.counters["direct_ms"] = direct * 1e3;
        state.counters["ratio_to_direct"] = caller / direct;
        state.counters["ratio_to_goal_0.05ms"] = caller * 1e3 / 0.05;
    }
}
BENCHMARK(BM_SaveInFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
