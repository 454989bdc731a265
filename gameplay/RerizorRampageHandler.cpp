/*
 * Forwards the mode's start and end to the scene's ModesManager; without one, starting logs a
 * warning and cleaning up does nothing.
 */
#include "gameplay/RerizorRampageHandler.h"

#include "gameplay/ModesManager.h"
#include "platform/engine/Log.h"

void RerizorRampageHandler::InitializeMode() {
    if (auto* modes = ModesManager::Instance())
        modes->ShowRerizorRampageUI();
    else
        Rz::Log::Warning("RerizorRampageHandler: the scene has no ModesManager");
}

void RerizorRampageHandler::CleanupMode() {
    if (auto* modes = ModesManager::Instance()) modes->HideModesUI();
}
