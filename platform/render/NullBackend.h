#pragma once
// Backend for headless runs: draws nothing, keeps the last frame so tests can look at what
// would have been drawn.

#include "platform/render/RenderBackend.h"

namespace Rz {

class NullBackend : public RenderBackend {
  public:
    explicit NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    const char* Name() const override { return "null"; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void Draw(const FrameData& frame) override {
        last_ = frame;
        ++frames_;
    }
    bool Capture(const FrameData&, std::vector<uint8_t>&, int&, int&) override { return false; }

    const FrameData& LastFrame() const { return last_; }
    int FramesDrawn() const { return frames_; }

  private:
    int width_, height_;
    FrameData last_;
    int frames_ = 0;
};

}  // namespace Rz
