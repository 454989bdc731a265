#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/render/Screen.h"

namespace Rz {

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = Math::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

UiLayout Canvas::RootLayout() const {
    float s = ScaleFactor();
    UiLayout l;
    l.min = {0, 0};
    l.max = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / s;
    l.toScreen = glm::mat3(s, 0, 0, 0, s, 0, 0, 0, 1);
    return l;
}

}  // namespace Rz
