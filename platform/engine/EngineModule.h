#pragma once
// A subsystem that hooks into the frame loop (physics, input, tweens, rendering, audio, the
// HTTP client's result queue). Modules run in the order they were added.

#include <string>

namespace Rz {

class Component;
class GameObject;
class Scene;

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // Start of the frame: drain queues, poll input.
    virtual void BeginFrame() {}
    // Each fixed step, after every FixedUpdate: the physics step and its contact callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // After Update, routines and invokes: tweens (game and real time deltas).
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    // After LateUpdate: layout, visibility, drawing.
    virtual void Render() {}
    // After end-of-frame routines and destruction.
    virtual void EndFrame() {}
    // A component is about to be freed (its OnDestroy has run).
    virtual void OnComponentDestroyed(Component&) {}
};

}  // namespace Rz
