#pragma once
// A flat coloured shape: a rectangle, a rounded rectangle (cards and buttons) or a circle
// (an ellipse in a non-square rect), with an optional inner border. The fill amount (0..1)
// cuts it horizontally, vertically or radially for bars and timers.
//
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left. A radial fill of a rounded rectangle fills it as a rectangle.

#include "platform/ui/Graphic.h"

namespace Rz {

class Image : public Graphic {
    RZ_COMPONENT(Image)
    enum class Shape { Rect = 0, RoundedRect = 1, Circle = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    Shape shape = Shape::Rect;
    float cornerRadius = 16.f;  // canvas units
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0.f;  // canvas units, inside the edge

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("shape", shape);
        v("cornerRadius", cornerRadius);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("borderColor", borderColor);
        v("borderWidth", borderWidth);
    }

    float FillAmount() const { return fillAmount; }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    void Populate(UiMesh& mesh, const UiLayout& layout, float alpha) override;

    // What DrawShape draws: colours are final (tint and group alpha applied).
    struct ShapeStyle {
        Shape shape = Shape::Rect;
        float cornerRadius = 16.f;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 1.f;
        bool fillClockwise = true;
        Color color;
        Color borderColor{0, 0, 0, 0};
        float borderWidth = 0.f;
    };
    // Adds a shape's triangles for `layout`'s rectangle (other graphics draw with it too).
    static void DrawShape(UiMesh& mesh, const UiLayout& layout, const ShapeStyle& style);
};

}  // namespace Rz
