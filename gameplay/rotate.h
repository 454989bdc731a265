#pragma once
// Spins its object about the local z axis by a fixed angle each frame (windmill blades).

#include "platform/engine/Behaviour.h"

class rotate : public Rz::Behaviour {
    RZ_COMPONENT(rotate)
    float rotationSpeed = 2;

    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("rotationSpeed", rotationSpeed);
    }
};
