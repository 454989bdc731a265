#pragma once
// Fades and gates a whole UI subtree: its alpha multiplies every graphic below it, and
// `interactable` and `blocksRaycasts` (both also inherited) switch off buttons and let
// pointers fall through to whatever is beneath.

#include "platform/engine/Behaviour.h"

namespace Rz {

class GameObject;

class CanvasGroup : public Behaviour {
    RZ_COMPONENT(CanvasGroup)
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    // What the enabled groups on `object` and above it allow.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace Rz
