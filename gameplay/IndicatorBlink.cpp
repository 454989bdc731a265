/*
 * Each timer sets the object's visibility and schedules the next one with the opposite value,
 * beginning with hiding. The stop flag is captured by value, so a timer can read it before it
 * touches the component.
 */
#include "gameplay/IndicatorBlink.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void IndicatorBlink::Start() {
    _cancellation = std::make_shared<bool>(false);
    Step(_cancellation, false);
}

void IndicatorBlink::Step(std::shared_ptr<bool> cancelled, bool show) {
    if (*cancelled) return;
    Rz::Engine::Current().Schedule(
        kHalfPeriod,
        [this, cancelled, show] {
            if (*cancelled) return;
            GetGameObject().SetActive(show);
            Step(cancelled, !show);
        },
        /*realtime=*/true, Rz::Ref<Rz::Object>(this));
}

void IndicatorBlink::OnDestroy() {
    if (_cancellation) *_cancellation = true;
}
