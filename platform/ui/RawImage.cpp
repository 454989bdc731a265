/*
 * Draws a texture over the element's whole rectangle, or a plain rectangle through
 * Image::DrawShape while there are no pixels.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/Image.h"

namespace Rz {

void RawImage::Populate(UiMesh& mesh, const UiLayout& layout, float alpha) {
    const Color c = DrawColor(alpha);
    // The default style is an unbordered, fully filled rectangle, so only the colour needs
    // setting.
    if (!texture || texture->pixels.empty()) {
        Image::ShapeStyle style;
        style.color = c;
        Image::DrawShape(mesh, layout, style);
        return;
    }
    const uint32_t packed = PackColor(c);
    // Positions go through the layout's transform, so the picture turns and scales with its
    // element.
    auto corner = [&](float x, float y, float u, float v) {
        UiVertex vx;
        vx.position = layout.ToScreen({x, y});
        vx.uv = {u, v};
        vx.color = packed;
        return vx;
    };
    // Local y grows upwards; the picture's first row is its top.
    mesh.ImageQuad(*texture, corner(layout.min.x, layout.min.y, 0, 1),
                   corner(layout.max.x, layout.min.y, 1, 1),
                   corner(layout.max.x, layout.max.y, 1, 0),
                   corner(layout.min.x, layout.max.y, 0, 0));
}

}  // namespace Rz
