#pragma once
// A short-lived effect icon that leans away from the camera and removes itself.

#include "platform/engine/Behaviour.h"

class LookAtCamera : public Rz::Behaviour {
    RZ_COMPONENT(LookAtCamera)
    void OnEnable() override;
    void LateUpdate() override;
};
