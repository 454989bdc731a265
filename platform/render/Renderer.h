#pragma once
// Base of everything the render module draws in the world: a behaviour whose enabled flag
// shows or hides it, with world bounds for frustum tests. OnBecameVisible goes to every
// behaviour of the object when its bounds enter the main camera's view, in headless runs too.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

struct FrameData;
struct FrameContext;

class Renderer : public Behaviour {
  public:
    // Named in messages about references to "any renderer".
    static constexpr const char* TypeName = "Renderer";
    // World-space axis-aligned bounds; false when there is nothing to draw.
    virtual bool WorldBounds(Vec3& min, Vec3& max) const = 0;
    // Adds this renderer's geometry to the frame.
    virtual void Collect(FrameContext& context) = 0;
    // Inside the main camera's view in the last rendered frame.
    bool IsVisible() const { return visible_; }

  private:
    friend class RenderModule;
    friend class RendererAccess;
    bool visible_ = false;
};

}  // namespace Rz
