// Save file cost: one whole write (JSON, key, scrambling, atomic replace with flush to disk) and
// one load of a record with 8 players and 4 modes. Goal: under 0.2 ms each.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"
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

}  // namespace

BENCHMARK_MAIN();
