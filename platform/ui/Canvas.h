#pragma once
// Root of a screen-space UI drawn over the world. Its units are those of the reference
// resolution: the canvas scales with the screen, matching width and height by
// `matchWidthOrHeight` (0 width, 1 height) on a logarithmic scale. Canvases with a higher
// sort order draw on top and get pointers first. A canvas inside another is laid out as part
// of the outer one.

#include "platform/engine/Behaviour.h"
#include "platform/ui/UiLayout.h"

namespace Rz {

class Canvas : public Behaviour {
    RZ_COMPONENT(Canvas)
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("sortOrder", sortOrder);
    }

    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The whole canvas: (0,0) to the screen size in canvas units.
    UiLayout RootLayout() const;
};

}  // namespace Rz
