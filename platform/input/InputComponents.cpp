/*
 * Registers the on-screen joystick as a component type through the component registry.
 */
#include "platform/input/InputComponents.h"

#include "platform/input/Joystick.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterInputComponents() {
    RegisterComponent<Joystick>();
}

}  // namespace Rz
