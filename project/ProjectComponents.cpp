/*
 * Lumo_Initializer is the one component type registered here, through the component registry.
 */
#include "project/ProjectComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "project/Lumo_Initializer.h"

namespace Rz {

void RegisterProjectComponents() {
    RegisterComponent<Lumo_Initializer>();
}

}  // namespace Rz
