#pragma once
// A horizontal value control from minValue (left) to maxValue (right), dragged by a pointer.
// It places its fill rect (anchored from the left up to the value) and its handle rect (at the
// value). Every change raises onValueChanged, also when set from code (not by
// SetValueWithoutNotify).

#include "platform/engine/PersistentCall.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Rz {

class Slider : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IDragHandler {
    RZ_COMPONENT(Slider)
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", value);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("onValueChanged", onValueChanged);
    }

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    float Clean(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
};

}  // namespace Rz
