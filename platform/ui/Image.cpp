/*
 * Turns a rectangle, rounded rectangle or ellipse into triangles textured from the font atlas: one
 * white texel for flat rectangles, the atlas circle for curved edges. Populate gathers the
 * component's fields and final colours into a ShapeStyle and passes it to the static DrawShape,
 * which depends on its arguments and the atlas alone. DrawShape first picks column and row edges
 * with matching atlas coordinates. It then emits either a fan for a partial radial fill or a grid
 * of quads, each cut by ClipSpan to the filled span.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <vector>

#include "platform/ui/Font.h"

namespace Rz {

namespace {

// Clips the axis-aligned quad [p0,p1] (uv [u0,u1]) to the fill span along `axis`.
bool ClipSpan(float& p0, float& p1, float& u0, float& u1, float lo, float hi) {
    // A quad that only touches the span counts as outside, so no zero-width quad is emitted.
    if (p1 <= lo || p0 >= hi) return false;
    float len = p1 - p0;
    if (len <= 0) return false;
    float a = std::max(p0, lo), b = std::min(p1, hi);
    // Texture coordinates are cut in the same proportion as positions: p 0..10 with u 0..20 and hi
    // at 4 becomes p 0..4 and u 0..8. Both are worked out before the references are written, since
    // each formula needs the uncut ends.
    float ua = u0 + (u1 - u0) * (a - p0) / len, ub = u0 + (u1 - u0) * (b - p0) / len;
    p0 = a;
    p1 = b;
    u0 = ua;
    u1 = ub;
    return true;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // The finite test runs before the clamp, so infinity gives 0 rather than 1, and NaN never
    // reaches the field.
    fillAmount = std::isfinite(amount) ? Math::Clamp01(amount) : 0.f;
}

void Image::DrawShape(UiMesh& mesh, const UiLayout& layout, const ShapeStyle& st) {
    Vec2 size = layout.Size();
    if (size.x <= 0 || size.y <= 0) return;
    // Checked again here because a style can be filled in without going through SetFillAmount.
    float fill = std::isfinite(st.fillAmount) ? Math::Clamp01(st.fillAmount) : 0.f;
    if (fill <= 0) return;
    const Color c = st.color;
    const float borderWidth = st.borderWidth;
    // A transparent fill alone is no reason to stop: a visible border still has to be drawn.
    if (c.a <= 0 && (borderWidth <= 0 || st.borderColor.a <= 0)) return;
    const UiAtlas& atlas = Font::Atlas();
    const float pixelScale = layout.PixelScale();

    UiVertex proto;
    proto.color = PackColor(c);
    proto.outline = PackColor(st.borderColor);

    // Column and row edges in local units with their atlas coordinates.
    std::vector<float> xs, ys, us, vs;
    Shape s = st.shape;
    // The radial fan interpolates uv in a straight line from the first edge to the last, which the
    // four uneven columns of a rounded rectangle would not match.
    if (st.fillMethod == FillMethod::Radial360 && s == Shape::RoundedRect) s = Shape::Rect;
    float radius = 0;
    if (s == Shape::RoundedRect) {
        // Capping at half of each side keeps the corner columns from crossing: a 100 by 20 box
        // with radius 16 gets 10, and its middle row then has no height.
        radius = std::min({st.cornerRadius, size.x * 0.5f, size.y * 0.5f});
        // Corners under half a pixel are not worth the extra cells, and this also keeps a zero
        // radius out of the division below.
        if (radius * pixelScale < 0.5f) s = Shape::Rect;
    }
    const AtlasRegion circle = atlas.Circle();
    const float cx = static_cast<float>(circle.x), cy = static_cast<float>(circle.y);
    const float edge = static_cast<float>(UiAtlas::kCirclePad);
    const float mid = static_cast<float>(UiAtlas::kCirclePad + UiAtlas::kCircleRadius);
    const float far = static_cast<float>(UiAtlas::kCirclePad + 2 * UiAtlas::kCircleRadius);
    if (s == Shape::Rect) {
        Vec2 w = atlas.WhiteUv() * static_cast<float>(UiAtlas::kSize);
        xs = {layout.min.x, layout.max.x};
        ys = {layout.min.y, layout.max.y};
        us = {w.x, w.x};
        vs = {w.y, w.y};
        proto.outlineWidth = 0;
    } else if (s == Shape::RoundedRect) {
        xs = {layout.min.x, layout.min.x + radius, layout.max.x - radius, layout.max.x};
        ys = {layout.min.y, layout.min.y + radius, layout.max.y - radius, layout.max.y};
        // The two inner edges share the circle's centre texel, so the middle cells stretch freely
        // while each corner cell shows one quarter of the circle undistorted.
        us = {cx + edge, cx + mid, cx + mid, cx + far};
        vs = {cy + edge, cy + mid, cy + mid, cy + far};
        float texelsPerUnit = static_cast<float>(UiAtlas::kCircleRadius) / radius;
        proto.outlineWidth =
            -std::min(0.49f, borderWidth * texelsPerUnit * UiAtlas::kCircleDistScale / 255.f);
    } else {
        xs = {layout.min.x, layout.max.x};
        ys = {layout.min.y, layout.max.y};
        us = {cx + edge, cx + far};
        vs = {cy + edge, cy + far};
        // The shorter side sets the border scale for both axes: in a 200 by 100 rectangle r is 50.
        float r = std::min(size.x, size.y) * 0.5f;
        float texelsPerUnit = static_cast<float>(UiAtlas::kCircleRadius) / r;
        proto.outlineWidth =
            -std::min(0.49f, borderWidth * texelsPerUnit * UiAtlas::kCircleDistScale / 255.f);
    }
    // Without this a negative width would pass through the minimum and come out as a positive
    // outline.
    if (borderWidth <= 0) proto.outlineWidth = 0;
    const float inv = 1.f / static_cast<float>(UiAtlas::kSize);
    auto vertex = [&](Vec2 local, Vec2 texel) {
        UiVertex v = proto;
        v.position = layout.ToScreen(local);
        v.uv = texel * inv;
        return v;
    };

    if (st.fillMethod == FillMethod::Radial360 && fill < 1.f) {
        // A fan from the centre; uv follows position linearly (rect and circle shapes).
        Vec2 center = (layout.min + layout.max) * 0.5f, half = size * 0.5f;
        Vec2 uvMin{us.front(), vs.front()}, uvMax{us.back(), vs.back()};
        auto uvAt = [&](Vec2 p) { return uvMin + (uvMax - uvMin) * ((p - layout.min) / size); };
        static const float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
        // The mask keeps the index within the table for any stored origin, so 5 behaves as 1.
        float start = kStart[st.fillOrigin & 3] * Math::Deg2Rad;
        // Angles grow counterclockwise with y up, hence the minus sign. A clockwise fill of 0.25
        // from origin 0 runs from -90 to -180 degrees, the lower left quarter.
        float sweep = fill * 2 * Math::Pi * (st.fillClockwise ? -1.f : 1.f);
        int steps = std::max(2, static_cast<int>(std::ceil(fill * 64)));
        auto boundary = [&](float a) {
            Vec2 d{std::cos(a), std::sin(a)};
            // Scaling the larger component to 1 puts the point on the rectangle's edge instead of
            // on an ellipse: at 45 degrees k is about 1.414 and the point is the corner.
            float k = 1.f / std::max(std::abs(d.x), std::abs(d.y));
            return center + d * k * half;
        };
        UiVertex vc = vertex(center, uvAt(center));
        Vec2 prev = boundary(start);
        for (int i = 1; i <= steps; ++i) {
            float a0 = start + sweep * static_cast<float>(i - 1) / static_cast<float>(steps);
            float a1 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
            // Keep the square's corners exact: split a step that passes one.
            Vec2 next = boundary(a1);
            float am = (a0 + a1) * 0.5f;
            Vec2 mid = boundary(am);
            mesh.Triangle(vc, vertex(prev, uvAt(prev)), vertex(mid, uvAt(mid)));
            mesh.Triangle(vc, vertex(mid, uvAt(mid)), vertex(next, uvAt(next)));
            prev = next;
        }
        return;
    }

    // Linear fills cut the grid along one axis.
    float lo = -1e30f, hi = 1e30f;
    // A radial fill gets here only when full, so it counts as horizontal with the limits left wide
    // open and nothing is cut.
    bool horizontal = st.fillMethod != FillMethod::Vertical;
    if (fill < 1.f && st.fillMethod != FillMethod::Radial360) {
        float a = horizontal ? layout.min.x : layout.min.y;
        float b = horizontal ? layout.max.x : layout.max.y;
        // Origin 1 keeps the right or top end and other values the left or bottom. For x from 0 to
        // 200 and a fill of 0.25, origin 1 keeps 150..200 and origin 0 keeps 0..50.
        if (st.fillOrigin == 1)
            lo = b - (b - a) * fill;
        else
            hi = a + (b - a) * fill;
    }
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
            float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
            // Middle cells collapse when the corners meet, as in a pill shape.
            if (x1 - x0 <= 0 || y1 - y0 <= 0) continue;
            if (horizontal ? !ClipSpan(x0, x1, u0, u1, lo, hi) : !ClipSpan(y0, y1, v0, v1, lo, hi))
                continue;
            mesh.Quad(vertex({x0, y0}, {u0, v0}), vertex({x1, y0}, {u1, v0}),
                      vertex({x1, y1}, {u1, v1}), vertex({x0, y1}, {u0, v1}));
        }
}

void Image::Populate(UiMesh& mesh, const UiLayout& layout, float alpha) {
    ShapeStyle st;
    st.shape = shape;
    st.cornerRadius = cornerRadius;
    st.fillMethod = fillMethod;
    st.fillOrigin = fillOrigin;
    st.fillAmount = fillAmount;
    st.fillClockwise = fillClockwise;
    st.color = DrawColor(alpha);
    st.borderColor = borderColor;
    // Only the border's alpha follows the tint and group alpha; its red, green and blue stay as
    // set.
    st.borderColor.a *= alpha * Tint().a;
    st.borderWidth = borderWidth;
    DrawShape(mesh, layout, st);
}

}  // namespace Rz
