#pragma once
// What the bots' hands share: finding a button a player could press now by its object's name,
// pressing it as a tap would, and the modes' names in the bots' result lines.

#include <string>

#include "core/GameEnums.h"

namespace Rz {
class Button;
class GameObject;
}  // namespace Rz

namespace PilotButtons {

// A shown, interactable button named `name` (below `within` when given), or null.
Rz::Button* Find(const std::string& name, Rz::GameObject* within = nullptr);
// Presses that button; false when there is none. `who` names the bot in the debug log.
bool Press(const std::string& who, const std::string& name, Rz::GameObject* within = nullptr);

// "rampage", "chaser", "level" or "survival"; "tutorial" for the rest.
const char* ModeName(VornikInteractive::Lumo::Generic::GameMode mode);

}  // namespace PilotButtons
