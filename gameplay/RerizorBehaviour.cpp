/*
 * Awake finds or adds the two components the tornado depends on and keeps references to them;
 * InitializeRerizorAgent later passes the roaming object and the player on to the mode behaviour.
 */
#include "gameplay/RerizorBehaviour.h"

#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "platform/navigation/NavMeshAgent.h"

void RerizorBehaviour::Awake() {
    auto* agent = GetGameObject().GetComponent<Rz::NavMeshAgent>();
    // Adds an agent only when the object has none, so there is never a second one from here.
    if (!agent) agent = GetGameObject().AddComponent<Rz::NavMeshAgent>();
    agent->SetHeight(2.f);
    agent->SetRadius(1.f);
    agent->SetSpeed(GameModeOnRerizorBehaviour::kRoamSpeed);
    _agent = Rz::Ref<Rz::NavMeshAgent>(agent);
    auto* mode = GetGameObject().GetComponent<GameModeOnRerizorBehaviour>();
    if (!mode) mode = GetGameObject().AddComponent<GameModeOnRerizorBehaviour>();
    _gameMode = Rz::Ref<GameModeOnRerizorBehaviour>(mode);
}

void RerizorBehaviour::InitializeRerizorAgent(Rz::GameObject* agent, Rz::GameObject* player) {
    // Before Awake has run the reference is empty and the call does nothing.
    if (auto* mode = _gameMode.Get()) mode->ModeOn(agent, player);
}
