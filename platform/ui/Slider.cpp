/*
 * Keeps a slider's value inside its range and mirrors it into the anchors of the fill and handle
 * rects. Pointer input goes through SetFromPointer and SetNormalizedValue into SetValue, the same
 * path as code, which stores and redraws before it notifies.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Rz {

float Slider::Clean(float v) const {
    // The ends are sorted because minValue may lie above maxValue, while Clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float c = Clean(v);
    bool changed = c != value;
    value = c;
    UpdateVisuals();
    if (changed) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    float span = maxValue - minValue;
    // The signed span serves reversed ranges too: from 10 to 0, value 4 gives (4 - 10) / -10 =
    // 0.6.
    return std::abs(span) < 1e-9f ? 0.f : Math::Clamp01((value - minValue) / span);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Math::Clamp01(t));
}

void Slider::Awake() {
    value = Clean(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    UiLayout l = rt ? rt->ComputeLayout() : RectTransform::LayoutOf(GetGameObject());
    Vec2 local = l.ToLocal(screen);
    float w = l.max.x - l.min.x;
    if (w <= 0) return;
    SetNormalizedValue((local.x - l.min.x) / w);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    SetPressed(true);
    SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEvent&) {
    // No IsInteractable check here, so a slider disabled during a drag still leaves the pressed
    // state.
    SetPressed(false);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable() && IsPressed()) SetFromPointer(e.position);
}

}  // namespace Rz
