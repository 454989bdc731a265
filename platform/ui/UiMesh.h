#pragma once
// Collects the UI's triangles for the frame, already in screen pixels.

#include <vector>

#include "platform/render/FrameData.h"

namespace Rz {

class UiMesh {
  public:
    UiMesh(std::vector<UiVertex>& vertices, std::vector<uint32_t>& indices,
           std::vector<UiImageDraw>* images = nullptr)
        : vertices_(vertices), indices_(indices), images_(images) {}

    // Counter-clockwise or clockwise, either draws (no culling in the UI).
    void Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), {a, b, c, d});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), {a, b, c});
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }
    // A quad textured with `image` (uv 0,0 its top-left texel); skipped by a mesh that
    // collects no images.
    void ImageQuad(const RgbaImage& image, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                   const UiVertex& d) {
        if (!images_) return;
        auto first = static_cast<uint32_t>(indices_.size());
        Quad(a, b, c, d);
        images_->push_back({&image, first, 6});
    }
    size_t VertexCount() const { return vertices_.size(); }

  private:
    std::vector<UiVertex>& vertices_;
    std::vector<uint32_t>& indices_;
    std::vector<UiImageDraw>* images_;
};

}  // namespace Rz
