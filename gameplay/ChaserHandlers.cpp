/*
 * Hides the modes UI at both ends of the Rerizor mode through one helper, which does nothing
 * without a ModesManager instance.
 */
#include "gameplay/ChaserHandlers.h"

#include "gameplay/ModesManager.h"
#include "platform/engine/Log.h"

namespace {
void HideModes() {
    if (auto* modes = ModesManager::Instance()) modes->HideModesUI();
}
}  // namespace

void RerizorChaserHandler::InitializeMode() {
    HideModes();
}

void RerizorChaserHandler::CleanupMode() {
    HideModes();
}

void StormChaserHandler::InitializeMode() {
    Rz::Log::Info("Storm Chaser Handler Initialized");
}
