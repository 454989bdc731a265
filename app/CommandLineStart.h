#pragma once
// The command line's --mode and --scene as a start override: the splash runs as on every start
// and then, instead of the tutorial or the main menu, opens what the command line asked for.

#include <string>

#include "interfaces/IStartOverride.h"

namespace Rerizor {

class CommandLineStart final : public Game::IStartOverride {
  public:
    // `mode`: rampage, chaser, level or survival (or empty); `scene`: a scene name (or empty).
    CommandLineStart(std::string mode, std::string scene);
    std::string SceneToOpen() override;

  private:
    std::string mode_, scene_;
};

}  // namespace Rerizor
