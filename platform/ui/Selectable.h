#pragma once
// Base of the controls a pointer operates (button, slider, toggle): the interactable switch,
// which canvas groups above can also turn off, and the colour tint of its target graphic for
// the normal, pressed and disabled states.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Rz {

class Selectable : public Behaviour {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void LateUpdate() override;

  protected:
    template <class V>
    void SelectableFields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }
    void SetPressed(bool p) { pressed_ = p; }
    Graphic* Target() const;

  private:
    bool pressed_ = false;
};

}  // namespace Rz
