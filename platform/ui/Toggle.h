#pragma once
// An on/off check box: a click flips it; its graphic (the tick) shows while on.

#include "platform/engine/PersistentCall.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace Rz {

class Toggle : public Selectable, public IPointerClickHandler {
    RZ_COMPONENT(Toggle)
    bool isOn = false;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("isOn", isOn);
        v("graphic", graphic);
        v("onValueChanged", onValueChanged);
    }

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { SetIsOnWithoutNotify(isOn); }
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace Rz
