#pragma once
// Runs the screen-space UI: each frame (BeginFrame, after the input module) it updates the
// on-screen sticks and routes every finger and the mouse to the topmost raycast target under
// it (highest canvas sort order, then last in hierarchy order), honouring canvas groups; and
// it draws every canvas over the world as an overlay of the render module, in one batch.
// Gameplay asks IsPointerOverUi so that a touch on a button does not also steer.

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiLayout.h"

namespace Rz {

class Canvas;
class GameObject;
class Graphic;
struct FrameData;

class UiModule : public EngineModule {
  public:
    UiModule();
    ~UiModule() override;
    static UiModule* Find();

    void BeginFrame() override;

    // True while that pointer's press began on the UI (until the frame after it lifts), or,
    // for the mouse without a press, while it hovers over a raycast target.
    bool IsPointerOverUi(int pointerId) const;
    // The topmost raycast target's object under a screen point, or nullptr.
    GameObject* Raycast(Vec2 screen) const;

    struct Entry {
        Graphic* graphic;
        UiLayout layout;
        float alpha;
        bool blocksRaycasts;
    };
    // Every enabled graphic of every canvas in draw order.
    void Collect(std::vector<Entry>& out) const;

    // Adds the UI's triangles to a frame (the render module calls this as its overlay).
    void Draw(FrameData& frame);

  private:
    struct Press {
        Ref<GameObject> downTarget, clickTarget, dragTarget;
        Vec2 pressPosition{0};
    };
    void EnsureOverlay();

    std::map<int, Press> presses_;
    std::map<int, bool> overUi_;
    std::vector<Entry> scratch_;
    mutable TrackedComponents<Canvas> canvases_;
    mutable int hoverFrame_ = -1;
    mutable Vec2 hoverPosition_{0};
    mutable bool hover_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool overlayAdded_ = false;
};

}  // namespace Rz
