#pragma once
// A camera rig that follows the tornado and rises as it grows.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class DynamicCameraFollow : public Rz::Behaviour {
    RZ_COMPONENT(DynamicCameraFollow)
    Rz::Ref<Rz::GameObject> player;
    Rz::Vec3 offset{0, 30, -38};
    float heightMultiplier = 1.5f;

    void Start() override;
    // Runs every frame after the tornado has moved.
    void LateUpdate() override;
    void UpdateOffset();

    static void Methods(Rz::MethodTable<DynamicCameraFollow>& m) {
        m("UpdateOffset", &DynamicCameraFollow::UpdateOffset);
    }

    template <class V>
    void Fields(V& v) {
        v("player", player);
        v("offset", offset);
        v("heightMultiplier", heightMultiplier);
    }
};
