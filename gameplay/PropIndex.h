#pragma once
// The kind of a breakable prop, and the growth gate that says from which growth level a kind
// can be broken.

#include "gameplay/PropType.h"
#include "platform/engine/Behaviour.h"

class PropIndex : public Rz::Behaviour {
    RZ_COMPONENT(PropIndex)
    PropType propType = PropType::Fence;

    // Fences always, huts from level 1, cars from 2, windmills from 3; any other type: false.
    static bool CanDestroyProp(PropType prop, int playerLvl);

    template <class V>
    void Fields(V& v) {
        v("propType", propType);
    }
};
