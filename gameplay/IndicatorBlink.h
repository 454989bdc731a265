#pragma once
// Blinks its object: hidden for 500 ms, shown for 500 ms, and so on, on real-time timers that
// go on while the object is hidden. The loop ends when the component is destroyed.

#include <memory>

#include "platform/engine/Behaviour.h"

class IndicatorBlink : public Rz::Behaviour {
    RZ_COMPONENT(IndicatorBlink)
    static constexpr float kHalfPeriod = 0.5f;

    void Start() override;
    void OnDestroy() override;

  private:
    // Set when the loop must stop; shared with the pending timer.
    std::shared_ptr<bool> _cancellation;
    void Step(std::shared_ptr<bool> cancelled, bool show);
};
