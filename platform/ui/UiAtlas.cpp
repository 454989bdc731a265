/*
 * Builds the shared distance texture and hands out space in shelves: regions fill a row from left
 * to right, and the next row starts below the tallest of them. The constructor places the solid
 * block and the circle; later users call Allocate, then Write. Space is never given back.
 */
#include "platform/ui/UiAtlas.h"

#include <cmath>
#include <vector>

namespace Rz {

UiAtlas::UiAtlas() {
    image_.width = kSize;
    image_.height = kSize;
    image_.pixels.assign(static_cast<size_t>(kSize) * kSize, 0);
    image_.version = 1;
    white_ = Allocate(4, 4);
    std::vector<unsigned char> solid(16, 255);
    Write(white_, solid.data(), 4);

    const int n = 2 * (kCircleRadius + kCirclePad);
    circle_ = Allocate(n, n);
    std::vector<unsigned char> disc(static_cast<size_t>(n * n));
    const float c = static_cast<float>(n) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            float inside = static_cast<float>(kCircleRadius) - std::sqrt(dx * dx + dy * dy);
            // The rim gives 128, 3 texels inside gives 176, and from 8 texels either way the value
            // saturates at 255 or 0.
            float v = 128.f + inside * kCircleDistScale;
            disc[static_cast<size_t>(y * n + x)] =
                static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    Write(circle_, disc.data(), n);
}

AtlasRegion UiAtlas::Allocate(int w, int h) {
    const int gap = 1;
    if (w <= 0 || h <= 0 || w > kSize || h > kSize) return {};
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_ + gap;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize) return {};
    AtlasRegion r{shelfX_, shelfY_, w, h};
    // The gap keeps filtered sampling at a region's border from picking up its neighbour.
    shelfX_ += w + gap;
    shelfH_ = h > shelfH_ ? h : shelfH_;
    return r;
}

void UiAtlas::Write(const AtlasRegion& r, const unsigned char* pixels, int stride) {
    if (!r.Valid()) return;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            image_.pixels[static_cast<size_t>((r.y + y) * kSize + r.x + x)] =
                pixels[static_cast<size_t>(y * stride + x)];
    // Tells holders of the image that its pixels changed.
    ++image_.version;
}

}  // namespace Rz
