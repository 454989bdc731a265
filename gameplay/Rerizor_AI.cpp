#include "gameplay/Rerizor_AI.h"

#include "platform/engine/Random.h"
#include "platform/navigation/NavMeshAgent.h"

void Rerizor_AI::Start() {
    auto* agent = GetGameObject().GetComponent<Rz::NavMeshAgent>();
    if (!agent) agent = GetGameObject().AddComponent<Rz::NavMeshAgent>();
    _agent = Rz::Ref<Rz::NavMeshAgent>(agent);
    SetDestination();
}

void Rerizor_AI::SetDestination() {
    Rz::GameObject* points = Rz::GameObject::FindWithTag("RerizorPoints");
    if (!points || points->GetTransform().ChildCount() == 0) return;
    Rz::Transform& all = points->GetTransform();
    _currentDest = Rz::Ref<Rz::Transform>(all.GetChild(Rz::Random::Range(0, all.ChildCount())));
    if (auto* agent = _agent.Get()) agent->SetDestination(_currentDest->Position());
}

void Rerizor_AI::Update() {
    if (!_currentDest) return;
    _distanceFromDestination = glm::length(GetTransform().Position() - _currentDest->Position());
    if (_distanceFromDestination < 50.f) SetDestination();
}
