#pragma once
// The player's car as the level controller hands it to the vehicle package: registered as the
// player vehicle (with or without driver control) when a car mode starts, deregistered at its
// end, its engine sound switched, and the camera rig's audio listener switched back on when the
// level is over. An object without a car controller (the tornado, a bare test object) is skipped
// with a log line.

namespace Rz {
class GameObject;
}

namespace Game {

class IVehicleService {
  public:
    static constexpr const char* kServiceName = "IVehicleService";

    virtual ~IVehicleService() = default;

    // `player` or its children carry the car controller.
    virtual void RegisterPlayerVehicle(Rz::GameObject& player, bool enableControl) = 0;
    virtual void DeregisterPlayerVehicle() = 0;
    virtual void SetEngineAudio(Rz::GameObject& player, bool on) = 0;
    // Switches on the audio listener of the scene's vehicle camera rig (none: a log line).
    virtual void EnableCameraListener() = 0;
};

}  // namespace Game
