#pragma once
// A polyline drawn as a flat ribbon that faces the camera: points in world space or in its
// object's local space, a width from start to end, optionally closed into a loop.

#include <span>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace Rz {

class LineRenderer : public Renderer {
    RZ_COMPONENT(LineRenderer)
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool loop = false;
    bool useWorldSpace = true;
    Color color{1, 1, 1, 1};
    std::string material;

    template <class V>
    void Fields(V& v) {
        v("positions", positions);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("loop", loop);
        v("useWorldSpace", useWorldSpace);
        v("color", color);
        v("material", material);
    }

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) {
        positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
    }
    void SetPosition(int index, Vec3 p);
    void SetPositions(std::span<const Vec3> points) {
        positions.assign(points.begin(), points.end());
    }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    bool WorldBounds(Vec3& min, Vec3& max) const override;
    void Collect(FrameContext& context) override;

  private:
    Vec3 WorldPoint(size_t i) const;
};

}  // namespace Rz
