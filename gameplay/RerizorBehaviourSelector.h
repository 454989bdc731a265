#pragma once
// Starts the car mode's rule on the roaming tornado once the briefing is closed, and the level
// controller's scoring for that mode (Chaser: the 7000 target; Level mode: the score bar).

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class RerizorBehaviourSelector : public Rz::Behaviour {
    RZ_COMPONENT(RerizorBehaviourSelector)
    void ModeOn(Rz::GameObject* rerizorObject, Rz::GameObject* player);
};
