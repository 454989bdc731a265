#pragma once
// The roaming tornado's own component: at creation it gives its object a navigation agent
// (height 2, radius 1, speed 20) and the mode behaviour that drives it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GameModeOnRerizorBehaviour;
namespace Rz {
class NavMeshAgent;
}

class RerizorBehaviour : public Rz::Behaviour {
    RZ_COMPONENT(RerizorBehaviour)
    Rz::Ref<Rz::NavMeshAgent> _agent;
    Rz::Ref<GameModeOnRerizorBehaviour> _gameMode;

    void Awake() override;
    void InitializeRerizorAgent(Rz::GameObject* agent, Rz::GameObject* player);
};
