// Registration of the shell's component types: fade system, sound controller.

#include "shell/ShellComponents.h"
#include "platform/serialize/ComponentRegistry.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_GameSettings.h"
#include "shell/Lumo_SFXController.h"

namespace Rz {

void RegisterShellComponents() {
    RegisterComponent<FadeSystem>();
    Lumo_SFXController::Register();
    Lumo_GameSettings::Register();
}

}  // namespace Rz
