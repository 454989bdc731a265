/*
 * Looks up a control's tint graphic and recolours it every LateUpdate, so state changes need no
 * redraw call; disabled takes precedence over pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Rz {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    if (Graphic* g = Target())
        g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace Rz
