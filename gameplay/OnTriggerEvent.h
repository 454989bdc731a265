#pragma once
// On each computer car of Rampage mode: smashed by a tornado that has reached the car level,
// it pays energy, counts, brings a new car and flies off.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class RampageModeHandler;

class OnTriggerEvent : public Rz::Behaviour {
    RZ_COMPONENT(OnTriggerEvent)
    Rz::Ref<RampageModeHandler> _rampageModeHandler;
    Rz::Ref<Rz::GameObject> adc;  // the crash sound

    void Start() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void OnDestroy() override;
    void TriggerWith(Rz::GameObject& other);

    template <class V>
    void Fields(V& v) {
        v("adc", adc);
    }

  private:
    // Set when the car is smashed: the car is gone a second later and pays only once.
    bool smashed_ = false;
};
