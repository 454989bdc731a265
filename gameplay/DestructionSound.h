#pragma once
// The tornado's sound cues for what it hits: every broken building, and fences at most once
// per cool-down.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class DestructionSound : public Rz::Behaviour {
    RZ_COMPONENT(DestructionSound)
    float collisionCooldown = 0.5f;
    float nextPlayTime = 0;

    void OnTriggerEnter(Rz::Collider& other) override;
    void OnCollisionEnter(const Rz::Collision& collision) override;
    void ContactWith(Rz::GameObject& other);

    template <class V>
    void Fields(V& v) {
        v("collisionCooldown", collisionCooldown);
    }
};
