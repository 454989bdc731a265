/*
 * Searches the live buttons by object name afresh on each call, and presses through that same
 * search, so a hidden or disabled button can be neither found nor pressed.
 */
#include "app/autoplay/PilotButtons.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace PilotButtons {

Rz::Button* Find(const std::string& name, Rz::GameObject* within) {
    std::vector<Rz::Button*> candidates = within ? within->GetComponentsInChildren<Rz::Button>()
                                                 : Rz::FindObjectsOfType<Rz::Button>();
    // Names need not be unique: a hidden or disabled namesake is passed over and the search goes
    // on, so the first usable button in list order wins.
    for (Rz::Button* b : candidates)
        if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy() &&
            b->interactable)
            return b;
    return nullptr;
}

bool Press(const std::string& who, const std::string& name, Rz::GameObject* within) {
    Rz::Button* b = Find(name, within);
    // A false return lets the caller try again on a later frame.
    if (!b) return false;
    Rz::Log::Debug(who + ": pressing " + name);
    b->Press();
    return true;
}

const char* ModeName(VornikInteractive::Lumo::Generic::GameMode mode) {
    using VornikInteractive::Lumo::Generic::GameMode;
    switch (mode) {
        case GameMode::RerizorRampage:
            return "rampage";
        case GameMode::RerizorChaser:
            return "chaser";
        case GameMode::LevelMode:
            return "level";
        case GameMode::RerizorSurvival:
            return "survival";
        default:
            return "tutorial";
    }
}

}  // namespace PilotButtons
