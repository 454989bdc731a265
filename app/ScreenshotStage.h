#pragma once
// Sets a screen up for a picture (`rerizor --show WHAT --screenshot FILE`): once the start has
// reached its screen, it closes the prize wheel that a fresh save opens on the main menu ("menu"
// stops there) and opens the store, the sound settings, the rating dialog, a toast or the
// no-internet panel as a player's tap would; "splash" keeps the splash in view under its fade.

#include <string>

#include "platform/engine/Engine.h"

namespace Rerizor {

class ScreenshotStage {
  public:
    static void Install(Rz::Engine& engine, const std::string& what);
};

}  // namespace Rerizor
