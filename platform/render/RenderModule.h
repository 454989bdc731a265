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
#include "platform/engine/GameObject.h"
#include "platform/render/FrameData.h"
#include "platform/render/RenderBackend.h"

namespace Rz {

class Camera;
class Light;
class Renderer;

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

    // Without frames (a headless run that shows nothing and takes no screenshot) Render only
    // tests the renderers of objects that listen for OnBecameVisible against the main
    // camera's view; no frame is built or handed to the backend, and IsVisible() of the
    // other renderers is not kept.
    void SetBuildFrames(bool build) { buildFrames_ = build; }
    bool BuildsFrames() const { return buildFrames_; }

    // Writes the last frame as a PNG. False (and a log line) when the backend has no pixels,
    // no frame was drawn yet or the file cannot be written.
    bool SaveScreenshot(const std::string& path);

  private:
    void BuildFrame();
    void UpdateVisibility();
    const std::vector<Renderer*>& VisibilityWatchers();
    std::unique_ptr<RenderBackend> backend_;
    FrameData frame_;
    int frames_ = 0;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
    bool buildFrames_ = true;
    TrackedComponents<Light> lights_;
    TrackedComponents<Renderer> renderers_;
    std::vector<Renderer*> watchers_;
    uint64_t watchersVersion_ = 0;
    const void* watchersEngine_ = nullptr;
};

}  // namespace Rz
