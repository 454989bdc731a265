#pragma once
// An off-screen OpenGL window (1280x720, no vsync) and an engine drawing into it with the
// windowed modules and the game's components, for the tests that read the picture back. The
// window is made first, so that the engine, and all it drew, goes before the window does.

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/Window.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/ui/PlatformModules.h"

namespace LevelTest {

class WindowedGame {
  public:
    // Empty when the window and its OpenGL backend are up; otherwise why not (the test skips).
    std::string Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Rz::WindowOptions options;
        options.vsync = false;
        if (!window_.Open(options)) return "no OpenGL context";
        engine_ = std::make_unique<Rz::Engine>();
        runner_ = std::make_unique<Rz::HeadlessRunner>(*engine_);
        if (!Rz::InstallWindowedModules(*engine_, window_)) return "no OpenGL backend";
        Rerizor::RegisterAllComponents();
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        return "";
    }
    Rz::Engine& Engine() { return *engine_; }
    Rz::HeadlessRunner& Runner() { return *runner_; }

  private:
    // The display connection and the GL driver keep caches for the life of the process; the
    // game's own code runs leak-checked in every other test.
    Rz::DriverAllocationsIgnored driverKeepsItsCaches_;
    Rz::Window window_;
    std::unique_ptr<Rz::Engine> engine_;
    std::unique_ptr<Rz::HeadlessRunner> runner_;
};

}  // namespace LevelTest
