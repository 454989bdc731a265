/*
 * Start obtains the agent and picks a first way point; Update then measures the distance each
 * frame and picks again when it is small enough, or when there is no target.
 */
#include "gameplay/Rerizor_AI.h"

#include "gameplay/RerizorPoints.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshAgent.h"

void Rerizor_AI::Start() {
    auto* agent = GetGameObject().GetComponent<Rz::NavMeshAgent>();
    if (!agent) agent = GetGameObject().AddComponent<Rz::NavMeshAgent>();
    _agent = Rz::Ref<Rz::NavMeshAgent>(agent);
    SetDestination();
    if (!_currentDest)
        Rz::Log::Warning("No way points for " + GetGameObject().Name() +
                         ": nothing tagged \"RerizorPoints\" has children");
}

void Rerizor_AI::SetDestination() {
    Rz::Transform* pick = RerizorPoints::Random();
    // Without way points the current target is left as it is, and Update tries again.
    if (!pick) return;
    _currentDest = Rz::Ref<Rz::Transform>(pick);
    if (auto* agent = _agent.Get()) agent->SetDestination(_currentDest->Position());
}

void Rerizor_AI::Update() {
    if (!_currentDest) {
        SetDestination();  // its way point went, or there was none yet
        return;
    }
    // Straight-line distance, not path length, so a way point behind an obstacle can count as
    // near.
    _distanceFromDestination = glm::length(GetTransform().Position() - _currentDest->Position());
    if (_distanceFromDestination < kPickNextWithin) SetDestination();
}
