#pragma once
// Turns its object about its up axis by a fixed angle each frame (show cars, the funnel).

#include "platform/engine/Behaviour.h"

class RotateCar : public Rz::Behaviour {
    RZ_COMPONENT(RotateCar)
    float rotateSpeed = 2;

    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("rotateSpeed", rotateSpeed);
    }
};
