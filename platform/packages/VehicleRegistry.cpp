/*
 * Holds one process-wide reference to the car the player drives, and moves the canControl flag
 * along with that reference. Registering a car takes the flag from the previous one, and
 * deregistering clears both flag and reference. A separate function lists the package's component
 * types for the serializer.
 */
#include "platform/packages/VehicleRegistry.h"

#include "platform/packages/CarAIDriver.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/CarController.h"
#include "platform/packages/CarTouchControls.h"
#include "platform/packages/OffScreenIndicator.h"
#include "platform/packages/NativeDialogView.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

namespace {
Ref<CarController>& Current() {
    static Ref<CarController> current;
    return current;
}
}  // namespace

void VehicleRegistry::RegisterPlayerVehicle(CarController& car, bool enableControl) {
    CarController* previous = Current().Get();
    // Registering the current car again skips this, so its flag goes straight to enableControl.
    if (previous && previous != &car) previous->canControl = false;
    Current() = Ref<CarController>(car);
    car.canControl = enableControl;
}

void VehicleRegistry::DeregisterPlayerVehicle() {
    // A car that is already gone yields nullptr here, and the reference is still cleared below.
    if (CarController* car = Current().Get()) car->canControl = false;
    Current().Reset();
}

CarController* VehicleRegistry::PlayerVehicle() {
    return Current().Get();
}

void RegisterVehicleComponents() {
    RegisterComponent<CarController>();
    RegisterComponent<CarAIDriver>();
    RegisterComponent<CarCameraRig>();
    RegisterComponent<CarTouchControls>();
    RegisterComponent<OffScreenIndicator>();
    RegisterComponent<OffScreenIndicatorRenderer>();
    RegisterComponent<NativeDialogView>();
}

}  // namespace Rz
