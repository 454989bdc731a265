#pragma once
// Layout rectangle of a UI element, relative to the rectangle of its nearest ancestor with a
// RectTransform (or the canvas): anchors as fractions of the parent, a pivot as a fraction of
// itself, the pivot's offset from the anchors and the size beyond the anchors' span. The
// object's own local position adds to the anchored position, and its local scale and z
// rotation apply around the pivot (tweens move, pop and spin panels through the transform).
// An element may have a second placement for a screen taller than wide (`portrait`): screens
// restack their rows there instead of shrinking them.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiLayout.h"

namespace Rz {

class GameObject;

// Anchors, position, size and pivot of an element, as a whole.
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("pivot", pivot);
    }
};

// The placement fields are the element's own (used on a wide screen, and on a tall one when it
// has no portrait placement).
class RectTransform : public Component, public RectPlacement {
    RZ_COMPONENT(RectTransform)
    // Where the element sits on a portrait screen, when that differs.
    std::optional<RectPlacement> portrait;

    template <class V>
    void Fields(V& v) {
        RectPlacement::Fields(v);
        v("portrait", portrait);
    }

    // The placement a layout uses: the portrait one on a portrait screen when there is one.
    RectPlacement PlacementFor(bool portraitScreen) const;

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    // Lower-left corner relative to the lower-left anchor, and upper-right relative to the
    // upper-right anchor.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors at the corners, no offsets.
    void Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});

    // Laid out against `parent`, the layout of the parent rectangle.
    UiLayout LayoutIn(const UiLayout& parent) const;
    // Walks up to the canvas (or the screen when there is none).
    UiLayout ComputeLayout() const;
    // Size in canvas units.
    Vec2 RectSize() const { return ComputeLayout().Size(); }
    // Bounds of the four corners on screen, in pixels.
    UiRect ScreenRect() const;

    // Layout of the rectangle an object's children are placed in: the rectangle of the
    // object's RectTransform, else its parent's, up to the canvas.
    static UiLayout LayoutOf(const GameObject& object);
};

}  // namespace Rz
