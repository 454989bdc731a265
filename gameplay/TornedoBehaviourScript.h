#pragma once
// A tornado that whirls the falling stones that come into its trigger: each listed stone is
// pulled in and up, swirled round, and kept at exactly `maxSpeed`.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class TornedoBehaviourScript : public Rz::Behaviour {
    RZ_COMPONENT(TornedoBehaviourScript)
    float force = 10;
    float distance = 0.5f;
    float upwardForce = 4;
    float twirlForce = 7;
    float maxSpeed = 10;
    float radiusToRemoveObject = 5;
    std::vector<Rz::Ref<Rz::GameObject>> nerby;
    Rz::Ref<Rz::Transform> currentTransform;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void OnTriggerExit(Rz::Collider& other) override;
    void Entered(Rz::GameObject& other);
    void Left(Rz::GameObject& other);
    // The pull of step 1: force - |offset| x distance, within 0..10.
    float Pull(Rz::Vec3 tornado, Rz::Vec3 object) const;

    template <class V>
    void Fields(V& v) {
        v("force", force);
        v("distance", distance);
        v("upwardForce", upwardForce);
        v("twirlForce", twirlForce);
        v("maxSpeed", maxSpeed);
        v("radiusToRemoveObject", radiusToRemoveObject);
    }
};
