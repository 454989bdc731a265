#pragma once
// A start that asks for another first screen than the usual one (the command line's --mode or
// --scene). The splash screen still runs first, so the persistent objects it holds (the
// initializer, the mediation, the sound controller, the fade system) are made and the saved
// volumes applied; at its hand-over it asks this service where to go instead of the tutorial
// or the main menu.

#include <string>

namespace Game {

class IStartOverride {
  public:
    static constexpr const char* kServiceName = "start override";

    virtual ~IStartOverride() = default;
    // Called once by the splash at its hand-over, after the save record is loaded and its
    // lists topped up. Sets up the game manager as the menus would, and returns the scene to
    // open through the loading screen; "" for the usual hand-over.
    virtual std::string SceneToOpen() = 0;
};

}  // namespace Game
