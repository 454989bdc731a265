#pragma once
// Keeps an object inside a rectangle of the ground (x and z); height is free.

#include "platform/engine/Behaviour.h"

class BoundedObject : public Rz::Behaviour {
    RZ_COMPONENT(BoundedObject)
    float xMin = -5, xMax = 5, zMin = -5, zMax = 5;

    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("xMin", xMin);
        v("xMax", xMax);
        v("zMin", zMin);
        v("zMax", zMax);
    }
};
