/*
 * Hands the mesh agent and mesh surface component types to the component registry in a single
 * call.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterNavigationComponents() {
    RegisterComponent<NavMeshAgent>();
    RegisterComponent<NavMeshSurface>();
}

}  // namespace Rz
