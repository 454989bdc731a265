/*
 * Toggles one object from a coroutine that runs while a shared flag is set.
 */
#include "gameplay/BlinkLights.h"

void BlinkLights::StartBlink() {
    isBlink = true;
    // A second start replaces the running loop, so two never toggle together.
    StopCoroutine(loop_);
    loop_ = StartCoroutine(Blink());
}

void BlinkLights::StopBlink() {
    isBlink = false;
    if (auto* l = LightsObj.Get()) l->SetActive(true);
}

Rz::Routine BlinkLights::Blink() {
    while (isBlink) {
        if (auto* l = LightsObj.Get()) l->SetActive(!ToggleBlinking);
        ToggleBlinking = !ToggleBlinking;
        co_await Rz::Wait::Seconds(blinkInterval);
    }
}
