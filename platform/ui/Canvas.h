#pragma once
// Root of a screen-space UI drawn over the world. Its units are those of the reference
// resolution: the canvas scales with the screen, matching width and height by
// `matchWidthOrHeight` (0 width, 1 height) on a logarithmic scale. Canvases with a higher
// sort order draw on top and get pointers first. A canvas inside another is laid out as part
// of the outer one. On a screen taller than wide, a canvas with a `portraitReferenceResolution`
// uses that one instead (and its elements their portrait placements, see RectTransform).

#include "platform/engine/Behaviour.h"
#include "platform/ui/UiLayout.h"

namespace Rz {

class Canvas : public Behaviour {
    RZ_COMPONENT(Canvas)
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;
    Vec2 portraitReferenceResolution{0, 0};  // none: the reference resolution serves both

    template <class V>
    void Fields(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("sortOrder", sortOrder);
        v("portraitReferenceResolution", portraitReferenceResolution);
    }

    // True while the screen is taller than wide.
    static bool ScreenIsPortrait();
    // The reference resolution in use for the current screen.
    Vec2 ActiveReferenceResolution() const;
    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The whole canvas: (0,0) to the screen size in canvas units.
    UiLayout RootLayout() const;
};

}  // namespace Rz
