/*
 * Turns the parsed options into a running game and a process exit code. Run either answers the
 * notifications query without building an engine, or calls Setup and then drives frames headless
 * or through the window runner. Setup may switch the options to headless itself when no window
 * opens, so Run chooses between the two loops only after it. Both loops end in FinishRun, and its
 * code is handed back once the engine is shut down.
 */
#include "app/GameApp.h"

#include <cstdio>
#include <iostream>

#include "app/Registration.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/packages/NativeServices.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/services/DataFolder.h"
#include "platform/services/HttpClient.h"

namespace Rerizor {

const std::vector<std::string>& SceneBuildList() {
    static const std::vector<std::string> list = {
        "SplashScreen",     "LoadingScreen", "MainMenu", "LevelSelection", "PlayerSelection",
        "RerizorSelection", "Prototype",     "GamePlay", "Tutorial"};
    return list;
}

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

bool GameApp::Setup() {
    Rz::LogLevel level = Rz::LogLevel::Info;
    Rz::Log::ParseLevel(options_.logLevel, level);
    Rz::Log::SetConsoleLevel(level);
    if (options_.seed) Rz::Random::SetSeed(*options_.seed);
    // Comes before ApplyGameOptions, which looks in this folder for the ad sandbox settings when
    // the command line names no file.
    if (!options_.dataDir.empty()) Rz::DataFolder::SetPath(options_.dataDir);

    if (!options_.headless) {
        window_ = std::make_unique<Rz::Window>();
        Rz::WindowOptions size;
        // "1280x720" sets both numbers. "1280" alone sets the width and leaves the default height,
        // and text that does not start with a number leaves both defaults.
        std::sscanf(options_.windowSize.c_str(), "%dx%d", &size.width, &size.height);
        if (!window_->Open(size)) {
            Rz::Log::Warning("No window could be opened: playing headless");
            window_.reset();
            options_.headless = true;
        }
    }
    engine_ = std::make_unique<Rz::Engine>();
    Rz::UseAssetFolder(options_.assets.empty() ? Rz::DefaultAssetFolder() : options_.assets);
    Rz::SceneManager::SetBuildList(SceneBuildList());
    RegisterAllComponents();
    // After a failed Open the pointer is null here, which makes InstallModules take the headless
    // modules.
    InstallModules(*engine_, options_, window_.get());
    ApplyGameOptions(options_);

    // Every start opens the splash; --mode and --scene are where it hands over to.
    if (Rz::SceneManager::BuildIndexOf(options_.scene) < 0) {
        std::cerr << "rerizor: there is no scene '" << options_.scene << "'\n";
        return false;
    }
    if (!Rz::SceneManager::LoadScene(AppOptions{}.scene)) {
        std::cerr << "rerizor: the scene '" << AppOptions{}.scene << "' could not be opened\n";
        return false;
    }
    return true;
}

int GameApp::Run() {
    if (options_.notifications) {
        // This path returns before Setup, so the data folder has to be set here too.
        if (!options_.dataDir.empty()) Rz::DataFolder::SetPath(options_.dataDir);
        std::cout << Rz::Native::DescribeNotifications();
        return 0;
    }
    if (!Setup()) return 1;
    Rz::FrameStats stats;
    if (options_.frameStats) engine_->SetFrameStats(&stats);
    int code = options_.headless ? RunHeadless() : RunWindowed();
    // stats is a local of Run: the engine drops its pointer to it before the shutdown.
    engine_->SetFrameStats(nullptr);
    if (options_.frameStats) std::cerr << stats.Report();
    engine_->Shutdown();
    return code;
}

int GameApp::RunHeadless() {
    Rz::HeadlessRunner runner(*engine_);
    // Without a limit a headless run would never end: stop after ten minutes of game time.
    int frames = options_.frames;
    // An explicit frame count wins over seconds. With a step of 0.02, 10 seconds become 500
    // frames; the added 0.5 rounds to the nearest frame instead of cutting off.
    if (frames == 0 && options_.seconds > 0)
        frames = static_cast<int>(options_.seconds / runner.Step() + 0.5);
    if (frames == 0) frames = static_cast<int>(600 / runner.Step());
    for (int i = 0; i < frames && !engine_->QuitRequested(); ++i) {
        // The virtual clock would race far ahead of real network latency: let requests in
        // flight answer first, so a headless run sees the network as instant and repeatable.
        Rz::HttpClient::Instance().WaitIdle(5.0);
        engine_->Frame(runner.Step());
        if (AfterFrame(*engine_, options_)) break;
    }
    return FinishRun(*engine_, options_);
}

int GameApp::RunWindowed() {
    return RunWindow(*engine_, *window_, options_);
}

}  // namespace Rerizor
