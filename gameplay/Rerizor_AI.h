#pragma once
// A way-point tornado: it roams the children of the object tagged "RerizorPoints", choosing
// the next one at random well before it reaches the current one (within 50 units). A way point
// that is removed from the scene, or way points that appear only later, do not leave it
// standing: without a target it picks one the next frame there are points.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Rz {
class NavMeshAgent;
}

class Rerizor_AI : public Rz::Behaviour {
    RZ_COMPONENT(Rerizor_AI)
    static constexpr float kPickNextWithin = 50.f;

    Rz::Ref<Rz::NavMeshAgent> _agent;
    Rz::Ref<Rz::Transform> _currentDest;
    float _distanceFromDestination = 0;

    void Start() override;
    void Update() override;
    void SetDestination();
};
