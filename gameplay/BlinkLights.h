#pragma once
// The wheel's ring of lights, blinking while the wheel spins.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class BlinkLights : public Rz::Behaviour {
    RZ_COMPONENT(BlinkLights)
    float blinkInterval = 1;
    Rz::Ref<Rz::GameObject> LightsObj;
    bool ToggleBlinking = true;
    bool isBlink = false;

    void StartBlink();
    // The loop ends at its next step; the lights stay on.
    void StopBlink();
    Rz::Routine Blink();

    static void Methods(Rz::MethodTable<BlinkLights>& m) {
        m("StartBlink", &BlinkLights::StartBlink);
        m("StopBlink", &BlinkLights::StopBlink);
    }
    template <class V>
    void Fields(V& v) {
        v("blinkInterval", blinkInterval);
        v("LightsObj", LightsObj);
    }

  private:
    Rz::RoutineHandle loop_;
};
