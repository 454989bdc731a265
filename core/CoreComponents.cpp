/*
 * Registers the level controller and its assistant; a further core component needs its own line
 * here.
 */
#include "core/CoreComponents.h"

#include "core/GameControllerAssistant.h"
#include "core/Lumo_GameController.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterCoreComponents() {
    RegisterComponent<Lumo_GameController>();
    RegisterComponent<GameControllerAssistant>();
}

}  // namespace Rz
