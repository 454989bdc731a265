#pragma once
// What draws a frame: the OpenGL backend in a window, or the null backend in headless runs.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FrameData.h"

namespace Rz {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // Size of what is drawn into, in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Draw(const FrameData& frame) = 0;
    // Waits until everything drawn so far is finished (for frame-time measurements).
    virtual void Finish() {}
    // Draws `frame` again and reads it back as RGBA rows, top row first. False when the
    // backend has no pixels (null backend).
    virtual bool Capture(const FrameData& frame, std::vector<uint8_t>& rgba, int& width,
                         int& height) = 0;
};

}  // namespace Rz
