#pragma once
// A UI element that shows a picture as it is, stretched over its rectangle: the target of a
// video player (platform/video/VideoPlayer.h), say. Without a picture, or before the picture
// has pixels, it draws its colour as a plain rectangle.

#include <memory>

#include "platform/render/FrameData.h"
#include "platform/ui/Graphic.h"

namespace Rz {

class RawImage : public Graphic {
    RZ_COMPONENT(RawImage)
  public:
    std::shared_ptr<RgbaImage> texture;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    void Populate(UiMesh& mesh, const UiLayout& layout, float alpha) override;
};

}  // namespace Rz
