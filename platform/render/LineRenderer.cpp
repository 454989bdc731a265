/*
 * Turns a list of points into a ribbon of triangles, rebuilt on each collection because its sides
 * depend on where the camera is. Points are first brought to world space, then each gets a left
 * and a right edge point, and each segment joins two such pairs with two triangles appended to the
 * frame's shared list.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/FrameContext.h"

namespace Rz {

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::WorldPoint(size_t i) const {
    return useWorldSpace ? positions[i] : GetTransform().TransformPoint(positions[i]);
}

bool LineRenderer::WorldBounds(Vec3& min, Vec3& max) const {
    if (positions.size() < 2) return false;
    min = Vec3(1e30f);
    max = Vec3(-1e30f);
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 p = WorldPoint(i);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The ribbon reaches half its width to either side of the points, so the box grows by half the
    // wider end.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    min -= Vec3(pad);
    max += Vec3(pad);
    return true;
}

void LineRenderer::Collect(FrameContext& context) {
    const size_t n = positions.size();
    if (n < 2 || color.a <= 0.f) return;
    std::vector<Vec3> pts(n);
    for (size_t i = 0; i < n; ++i)
        pts[i] = WorldPoint(i);
    // A loop whose last point repeats the first needs no extra closing segment.
    bool closed = loop && n > 2;
    if (closed && Math::Distance(pts.front(), pts.back()) < 1e-5f) pts.pop_back();
    const size_t count = pts.size();
    // Four points make four segments when closed, the last running from point 3 back to point 0,
    // and three when open.
    const size_t segments = closed ? count : count - 1;
    std::vector<Vec3> left(count), right(count);
    for (size_t i = 0; i < count; ++i) {
        // The tangent runs from the previous point to the next, so neighbouring segments share an
        // edge at a bend. An open end stands in for its own missing neighbour.
        Vec3 prev = (i > 0) ? pts[i - 1] : (closed ? pts[count - 1] : pts[i]);
        Vec3 next = (i + 1 < count) ? pts[i + 1] : (closed ? pts[0] : pts[i]);
        Vec3 tangent = Math::Normalized(next - prev);
        Vec3 toCamera = Math::Normalized(context.cameraPosition - pts[i]);
        Vec3 side = Math::Normalized(glm::cross(tangent, toCamera));
        // A line pointing straight at the camera gives no usable cross product, so the ribbon
        // widens along the camera's right axis instead.
        if (Math::Length(side) < 0.5f) side = context.cameraRight;
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
        float w = Math::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        left[i] = pts[i] + side * w;
        right[i] = pts[i] - side * w;
    }
    auto& out = context.frame.worldTriangles;
    const Vec2 solid{0.5f, 0.5f};
    for (size_t s = 0; s < segments; ++s) {
        size_t a = s, b = (s + 1) % count;
        out.push_back({left[a], solid, color});
        out.push_back({right[a], solid, color});
        out.push_back({right[b], solid, color});
        out.push_back({left[a], solid, color});
        out.push_back({right[b], solid, color});
        out.push_back({left[b], solid, color});
    }
}

}  // namespace Rz
