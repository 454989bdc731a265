/*
 * Makes one registry call for each of three component types, passing the type alone as a template
 * argument.
 */
#include "core/LevelComponents.h"

#include "core/HudPanel.h"
#include "core/Lumo_GameController.h"
#include "core/ScreenFader.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterLevelComponents() {
    Rz::RegisterComponent<Lumo_GameController>();
    Rz::RegisterComponent<HudPanel>();
    Rz::RegisterComponent<ScreenFader>();
}
