#pragma once
// Draws each frame (its Render hook, after LateUpdate): picks the main camera and the sun,
// tests every renderer against the camera's view (raising OnBecameVisible, also headless),
// gathers instanced mesh batches, lines and particles, lets overlays such as the UI add their
// triangles, and hands the whole frame to its backend. Screenshots read the frame back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/render/FrameData.h"
#include "platform/render/RenderBackend.h"

namespace Rz {

class RenderModule : public EngineModule {
  public:
    explicit RenderModule(std::unique_ptr<RenderBackend> backend);
    ~RenderModule() override;

    // The current engine's render module, or nullptr.
    static RenderModule* Find();

    void Render() override;

    RenderBackend& Backend() { return *backend_; }
    const FrameData& LastFrame() const { return frame_; }
    int FramesRendered() const { return frames_; }

    // Something drawn over the world each frame (the UI); called in the order added.
    using Overlay = std::function<void(FrameData&)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // Writes the last frame as a PNG. False (and a log line) when the backend has no pixels,
    // no frame was drawn yet or the file cannot be written.
    bool SaveScreenshot(const std::string& path);

  private:
    void BuildFrame();
    std::unique_ptr<RenderBackend> backend_;
    FrameData frame_;
    int frames_ = 0;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
};

}  // namespace Rz
