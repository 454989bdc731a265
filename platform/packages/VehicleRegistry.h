#pragma once
// Which car the player drives: the camera rig follows it and only it takes the player's
// control. Registering a car hands it control (when asked); deregistering takes control away.

#include "platform/engine/Object.h"

namespace Rz {

class CarController;

class VehicleRegistry {
  public:
    static void RegisterPlayerVehicle(CarController& car, bool enableControl = true);
    static void DeregisterPlayerVehicle();
    // nullptr when none is registered (or the car is gone).
    static CarController* PlayerVehicle();
};

// Makes the package components (vehicles, the native dialog view) known to scene and prefab
// files.
void RegisterVehicleComponents();

}  // namespace Rz
