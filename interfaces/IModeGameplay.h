#pragma once
// What the level controller (core/) asks of the modes' gameplay (gameplay/): the Rampage
// objective tracker, the Rampage mode handler, the tornado's on-screen controls and boost, and
// the player's celebration. Calls that find nothing in the open scene to act on do nothing,
// with a log line; reads give nothing.

#include <memory>
#include <optional>

#include "interfaces/IModeHandler.h"

namespace Game {

class IModeGameplay {
  public:
    static constexpr const char* kServiceName = "IModeGameplay";

    virtual ~IModeGameplay() = default;

    // The Rampage objectives still open (ModesManager.RampageObjectivesCount); nothing when
    // the scene has no objective tracker.
    virtual std::optional<int> RampageObjectivesCount() = 0;
    // A new handler for the Rampage level.
    virtual std::unique_ptr<IModeHandler> CreateRampageHandler() = 0;
    // The tornado's joystick and buttons of the Rampage HUD.
    virtual void HideRerizorControllerButtons() = 0;
    virtual void ShowRerizorControllerButtons() = 0;
    // The boost of the tornado: start, and its end 25 s later.
    virtual void StartRerizorBoost() = 0;
    virtual void StopRerizorBoost() = 0;
    // The player's confetti at a won level.
    virtual void PlayConfettiParticles() = 0;
};

}  // namespace Game
