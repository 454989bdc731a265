#pragma once
// The tracking-permission step of Apple builds, run before the mediation starts its analytics
// and networks. Promises: `done` is called exactly once with the stored answer (0 not
// determined, 1 authorized, 2 denied, 3 restricted), at once on a later start of the same
// installation, otherwise after the game's explanation and the system's dialog have been
// answered. While the explanation shows, the game is all but frozen.

#include <functional>

namespace Rz {
class Behaviour;
class GameObject;
}  // namespace Rz

namespace Game {

class IAppTracking {
  public:
    static constexpr const char* kServiceName = "IAppTracking";
    virtual ~IAppTracking() = default;

    // Adds the step to the mediation's object and runs it; returns its component.
    virtual Rz::Behaviour* Run(Rz::GameObject& mediationObject, std::function<void(int)> done) = 0;
};

}  // namespace Game
