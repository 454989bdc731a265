#pragma once
// The level controller of the gameplay scene (tag "GameController"). This is its first, thin
// form: the two calls the game manager relays (level status check and player switch), which
// only log until the level flow itself is built.

#include "platform/engine/Behaviour.h"

class Lumo_GameController : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_GameController)

    // Decides win or loss; `reasonIndex` selects the game-over reason shown.
    void CheckLevelStatus(int reasonIndex);
    void SwitchPlayer(int index, bool active);

    // Calls seen so far (for tests of the manager's relays).
    int checkLevelStatusCalls = 0;
    int lastReasonIndex = -1;
};
