/*
 * Stores the on/off state and mirrors it by enabling the graphic; SetIsOn raises onValueChanged
 * only on a real change.
 */
#include "platform/ui/Toggle.h"

namespace Rz {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    if (changed) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace Rz
