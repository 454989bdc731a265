#include "core/LevelComponents.h"

#include "core/Lumo_GameController.h"
#include "platform/serialize/ComponentRegistry.h"
#include "shell/FadeSystem.h"
#include "shell/ScreenFader.h"

void RegisterLevelComponents() {
    Rz::RegisterComponent<Lumo_GameController>();
    Rz::RegisterComponent<ScreenFader>();
    Rz::RegisterComponent<FadeSystem>();
}
