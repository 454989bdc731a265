/*
 * Turns pointer events into the button's own events, using the pressed state to decide whether a
 * release is due.
 */
#include "platform/ui/Button.h"

namespace Rz {

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    SetPressed(true);
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
    // Tests the pressed state, not interactability, so a button switched off during a hold still
    // raises onRelease.
    if (!IsPressed()) return;
    SetPressed(false);
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
    // Ends a hold that disabling cuts short, so listeners are not left waiting for onRelease.
    if (IsPressed()) {
        SetPressed(false);
        onRelease.Invoke();
    }
}

}  // namespace Rz
