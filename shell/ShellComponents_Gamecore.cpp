// Registration of the shell components that came with the game core (the fade system).

#include "platform/serialize/ComponentRegistry.h"
#include "shell/FadeSystem.h"
#include "shell/ShellComponents.h"

namespace Rz {

void RegisterShellComponents() {
    RegisterComponent<FadeSystem>();
}

}  // namespace Rz
