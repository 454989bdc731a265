/*
 * Derives the canvas scale from the screen size and the reference resolution in use, and from it
 * the root rectangle in canvas units.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/render/Screen.h"

namespace Rz {

bool Canvas::ScreenIsPortrait() {
    return Screen::Height() > Screen::Width();
}

Vec2 Canvas::ActiveReferenceResolution() const {
    bool usePortrait = portraitReferenceResolution.x > 0 && portraitReferenceResolution.y > 0;
    return usePortrait && ScreenIsPortrait() ? portraitReferenceResolution : referenceResolution;
}

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Vec2 ref = ActiveReferenceResolution();
    // RootLayout divides by this factor, so sizes without a usable ratio give 1.
    if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) return 1.f;
    // A 2560x720 screen against 1280x720 gives logs 1 and 0; a match of 0.5 blends them to 0.5,
    // and 2^0.5 is about 1.41 pixels per unit.
    float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
    float m = Math::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

UiLayout Canvas::RootLayout() const {
    float s = ScaleFactor();
    UiLayout l;
    l.min = {0, 0};
    l.max = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / s;
    l.toScreen = glm::mat3(s, 0, 0, 0, s, 0, 0, 0, 1);
    l.portrait = ScreenIsPortrait();
    return l;
}

}  // namespace Rz
