#pragma once
// The one texture every UI draw samples: signed distances (128 = the edge, larger inside) for
// a solid block, a circle (also used, sliced, for rounded rectangles) and font glyphs added on
// first use. One texture lets the whole UI go out in a single draw.

#include "platform/render/FrameData.h"

namespace Rz {

struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
    bool Valid() const { return w > 0 && h > 0; }
};

class UiAtlas {
  public:
    static constexpr int kSize = 1024;
    // The circle: radius kCircleRadius texels inside a square of 2 * (radius + pad).
    static constexpr int kCircleRadius = 32;
    static constexpr int kCirclePad = 8;
    static constexpr float kCircleDistScale = 16.f;  // atlas value steps per texel of distance

    UiAtlas();
    // Space for a w x h image, or an invalid region when the atlas is full.
    AtlasRegion Allocate(int w, int h);
    void Write(const AtlasRegion& r, const unsigned char* pixels, int stride);

    const AtlasImage& Image() const { return image_; }
    AtlasRegion White() const { return white_; }
    AtlasRegion Circle() const { return circle_; }
    Vec2 Uv(float x, float y) const {
        return {x / static_cast<float>(kSize), y / static_cast<float>(kSize)};
    }
    Vec2 WhiteUv() const { return Uv(white_.x + 2.f, white_.y + 2.f); }

  private:
    AtlasImage image_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    AtlasRegion white_, circle_;
};

}  // namespace Rz
