#pragma once
// Switches off contacts between the buildings' layer and the player's layer for the scene.

#include "platform/engine/Behaviour.h"

class ignoreCollision : public Rz::Behaviour {
    RZ_COMPONENT(ignoreCollision)
    int buildingLayer = 13;
    int playerLayer = 14;

    void Awake() override;

    template <class V>
    void Fields(V& v) {
        v("buildingLayer", buildingLayer);
        v("playerLayer", playerLayer);
    }
};
