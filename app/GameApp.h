#pragma once
// Sets the engine up for the game (assets, scenes in build order, component types, modules),
// opens the first scene and runs it headless or in a window.

#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"

namespace Rerizor {

// The game's scenes in build order: a scene's build index is its place here.
const std::vector<std::string>& SceneBuildList();

class GameApp {
  public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    int Run();

  private:
    bool Setup();
    int RunHeadless();
    int RunWindowed();

    AppOptions options_;
    // Declared before the engine: the engine's modules draw into it until they go.
    std::unique_ptr<Rz::Window> window_;
    std::unique_ptr<Rz::Engine> engine_;
};

}  // namespace Rerizor
