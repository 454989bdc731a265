#pragma once
// A hazard box: touching it at the first growth level loses the level; above that it shatters
// and the tornado drops a growth level.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

// The loss reported by a hazard box, as an index into the level controller's authored reasons
// (0 the clock, 1 a wrecked car).
inline constexpr int kHazardBoxReason = 2;

class ParticleBoxesHit : public Rz::Behaviour {
    RZ_COMPONENT(ParticleBoxesHit)
    Rz::Ref<Rz::GameObject> ShatterdBoxPrefab;
    Rz::Ref<Rz::GameObject> DestructionFX;
    float destructionTime = 1.5f;

    void OnTriggerEnter(Rz::Collider& other) override;
    void OnCollisionEnter(const Rz::Collision& collision) override;
    void HitBy(Rz::GameObject& other);

    template <class V>
    void Fields(V& v) {
        v("ShatterdBoxPrefab", ShatterdBoxPrefab);
        v("DestructionFX", DestructionFX);
        v("destructionTime", destructionTime);
    }

  private:
    // A trigger and a collision contact can arrive in the same step: one touch is one hit.
    bool hit_ = false;
};
