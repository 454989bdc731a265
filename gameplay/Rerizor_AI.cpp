#include "gameplay/Rerizor_AI.h"

#include "gameplay/RerizorPoints.h"
#include "platform/navigation/NavMeshAgent.h"

void Rerizor_AI::Start() {
    auto* agent = GetGameObject().GetComponent<Rz::NavMeshAgent>();
    if (!agent) agent = GetGameObject().AddComponent<Rz::NavMeshAgent>();
    _agent = Rz::Ref<Rz::NavMeshAgent>(agent);
    SetDestination();
}

void Rerizor_AI::SetDestination() {
    Rz::Transform* pick = RerizorPoints::Random();
    if (!pick) return;
    _currentDest = Rz::Ref<Rz::Transform>(pick);
    if (auto* agent = _agent.Get()) agent->SetDestination(_currentDest->Position());
}

void Rerizor_AI::Update() {
    if (!_currentDest) return;
    _distanceFromDestination = glm::length(GetTransform().Position() - _currentDest->Position());
    if (_distanceFromDestination < 50.f) SetDestination();
}
