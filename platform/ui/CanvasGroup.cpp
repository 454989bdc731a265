/*
 * Walks from an object up through its parents looking for a group that forbids interaction or
 * raycasts. One enabled group that forbids it settles the answer, whatever the groups nearer the
 * object say.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace Rz {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    // Also the answer when there is no enabled group on the way up.
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace Rz
