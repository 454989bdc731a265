// The roaming tornado reports score and high score every frame: each report must stay counter
// and label work, whatever the level holds.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Resources.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Measures the cost of one round of score reports on a single-level controller: add score, add
// high score, subtract score. The controller, its fill image and its two labels are built inside
// an inner scope, so the engine and runner are gone before the game state is reset and the
// temporary folder deleted. The reset also runs before the scene is built, so nothing kept by an
// earlier run leaks into this one.
void BM_ScoreReportsPerFrame(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Off);
    auto folder = std::filesystem::temp_directory_path() / "rz-bench-level";
    std::filesystem::create_directories(folder);
    Rz::DataFolder::SetPath(folder.string());
    Rz::Resources::SetRoot(std::string(RERIZOR_ASSETS_DIR) + "/Resources");
    GameManager::ResetForTests();
    {
        Rz::Engine engine;
        Rz::HeadlessRunner runner{engine};
        Rz::GameObject& go = Rz::GameObject::Create("GameController");
        go.SetTag("GameController");
        // Kept inactive while its level list and display references are filled in, so that
        // activation further down finds a complete controller.
        go.SetActive(false);
        auto* gc = go.AddComponent<Lumo_GameController>();
        gc->Levels.resize(1);
        gc->Levels[0].Minutes = 60;
        gc->Levels[0].EnableTimer = true;
        gc->Levels[0].Objectives.resize(1);
        gc->Levels[0].Objectives[0].Instruction = "Score";
        Rz::GameObject& fill = Rz::GameObject::Create("ScoreFill");
        fill.AddComponent<Rz::Image>()->SetFillAmount(0);
        gc->scoreFill = &fill;
        Rz::GameObject& field = Rz::GameObject::Create("ScoreField");
        field.AddComponent<Rz::Text>();
        gc->scoreField = &field;
        Rz::GameObject& high = Rz::GameObject::Create("HighScore");
        high.AddComponent<Rz::Text>();
        gc->highScoreText = &high;
        go.SetActive(true);
        runner.RunFrames(1);
        // Runs after one frame with the controller active and before timing, so target set-up is
        // not part of the measured cost.
        gc->InitializeTargetScore();
        for (auto _ : state) {
            gc->AddScore();
            gc->AddHighScore();
            gc->MinusScore();
            // Reading the score here keeps the compiler from dropping the work as unused.
            benchmark::DoNotOptimize(gc->_score);
        }
    }
    GameManager::ResetForTests();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScoreReportsPerFrame);

}  // namespace

BENCHMARK_MAIN();
