#pragma once
// A turn-back wall: whatever tagged object runs into it is turned around.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class CustomColliderController : public Rz::Behaviour {
    RZ_COMPONENT(CustomColliderController)
    std::string playerTag = "Player";

    void OnCollisionEnter(const Rz::Collision& collision) override;
    void CollisionWith(Rz::GameObject& other);

    template <class V>
    void Fields(V& v) {
        v("playerTag", playerTag);
    }
};
