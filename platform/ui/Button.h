#pragma once
// A pressable control. onPress and onRelease bracket a hold (pedals), onClick fires when a
// press is released over the button. A button that is not interactable still catches the
// pointer but does nothing.

#include "platform/engine/PersistentCall.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace Rz {

class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    RZ_COMPONENT(Button)
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("onClick", onClick);
        v("onPress", onPress);
        v("onRelease", onRelease);
    }

    static void Methods(MethodTable<Button>& m) { m("Press", &Button::Press); }

    // Clicks it as a pointer would (when interactable).
    void Press();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
};

}  // namespace Rz
