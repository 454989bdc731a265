#pragma once
// Base of every visible UI element (images, texts, the joystick). Drawn in hierarchy order
// (parents before children, siblings in order), tinted by the selectable that drives it and
// faded by the canvas groups above it. A raycast target receives pointers.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiMesh.h"

namespace Rz {

class Graphic : public Behaviour {
  public:
    // Named in messages about references to "any graphic".
    static constexpr const char* TypeName = "Graphic";
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Adds this element's triangles. `layout` is its rectangle; `alpha` the canvas groups'.
    virtual void Populate(UiMesh& mesh, const UiLayout& layout, float alpha) = 0;

    void SetColor(Color c) { color = c; }
    // Multiplies the colour when drawn (a button's state colour).
    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    // Colour as drawn: colour x tint, alpha also x `alpha`.
    Color DrawColor(float alpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    }

  private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace Rz
