#pragma once
// The car modes' behaviour (Chaser, Level mode, Survival): the level's assistant object carries
// a behaviour selector, and once the briefing is closed the selector starts the mode with the
// roaming tornado and the player's car.

namespace Rz {
class Component;
class GameObject;
}  // namespace Rz

namespace Game {

class ICarModeBehaviour {
  public:
    static constexpr const char* kServiceName = "ICarModeBehaviour";

    virtual ~ICarModeBehaviour() = default;

    // Adds the behaviour selector to `host` and returns it (null when it cannot be made).
    virtual Rz::Component* AddBehaviourSelector(Rz::GameObject& host) = 0;
    // Starts the current car mode on `selector` (made by AddBehaviourSelector); either object
    // may be missing from the scene.
    virtual void ModeOn(Rz::Component& selector, Rz::GameObject* rerizorAgents,
                        Rz::GameObject* player) = 0;
};

}  // namespace Game
