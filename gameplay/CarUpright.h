#pragma once
// Puts a car that has come to rest on its side or its roof back at its start: once it has
// stood still for `immovableTimeThreshold` seconds it is checked every `uprightCheckInterval`
// seconds, and moved back if its up axis is not within about 25.8 degrees of world up.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {
class Rigidbody;
}

class CarUpright : public Rz::Behaviour {
    RZ_COMPONENT(CarUpright)
    float immovableTimeThreshold = 5;
    float uprightCheckInterval = 1;
    Rz::Ref<Rz::Rigidbody> carRigidbody;
    Rz::Vec3 initialPosition{0};
    Rz::Quat initialRotation{1, 0, 0, 0};
    float timeSinceLastMove = 0;
    float timeSinceLastUprightCheck = 0;

    void Start() override;
    void Update() override;
    // Up axis within about 25.8 degrees of world up (a car on its roof is not upright).
    bool IsUpright() const;
    void RespawnUpright();

    template <class V>
    void Fields(V& v) {
        v("immovableTimeThreshold", immovableTimeThreshold);
        v("uprightCheckInterval", uprightCheckInterval);
    }
};
