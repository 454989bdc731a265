#include "core/Lumo_GameController.h"

#include <string>

#include "platform/engine/Log.h"

void Lumo_GameController::CheckLevelStatus(int reasonIndex) {
    ++checkLevelStatusCalls;
    lastReasonIndex = reasonIndex;
    Rz::Log::Info("Level status check, reason " + std::to_string(reasonIndex));
}

void Lumo_GameController::SwitchPlayer(int index, bool active) {
    Rz::Log::Info("Switch player " + std::to_string(index) + (active ? " on" : " off"));
}
