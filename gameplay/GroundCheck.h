#pragma once
// Sets a vehicle upright when it has lain on its side with nothing under it for a while.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GroundCheck : public Rz::Behaviour {
    RZ_COMPONENT(GroundCheck)
    Rz::Ref<Rz::Transform> _currentTransform;
    Rz::Vec3 hit{0};
    float _timePass = 0;

    void Start() override;
    void Update() override;
    void Step(float dt);
};
