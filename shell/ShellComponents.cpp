// Registration of the shell's component types: fade system, sound controller.

#include "platform/serialize/ComponentRegistry.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_GameSettings.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ShellComponents.h"

namespace Rz {

void RegisterShellComponents() {
    RegisterComponent<FadeSystem>();
    Lumo_SFXController::Register();
    Lumo_GameSettings::Register();
}

}  // namespace Rz
