#pragma once
// Where a UI element ended up: its rectangle in its own space (origin at its pivot, canvas
// units) and the affine map from that space to screen pixels (origin bottom-left), which
// carries the canvas scale and every ancestor's position, rotation and scale. `portrait` is set
// on a screen taller than wide, where elements with a portrait placement use it.

#include "platform/engine/Math.h"

namespace Rz {

struct UiLayout {
    Vec2 min{0}, max{0};
    glm::mat3 toScreen{1};
    bool portrait = false;

    Vec2 Size() const { return max - min; }
    Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 1)); }
    Vec2 ToLocal(Vec2 screen) const { return Vec2(glm::inverse(toScreen) * glm::vec3(screen, 1)); }
    bool Contains(Vec2 screen) const {
        Vec2 p = ToLocal(screen);
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Pixels per canvas unit along x (the canvas scale times any scaling on the way).
    float PixelScale() const { return glm::length(Vec2(toScreen[0])); }
};

// Screen-space rectangle in pixels.
struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace Rz
