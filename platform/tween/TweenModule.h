#pragma once
// Runs the tweens of an engine, once a frame after Update, routines and calls by name (the
// Animate hook): each on game time or real time as it asks. Tweens made while tweens are being
// run (in a callback) start on the next frame. Add it once:
// engine.AddModule(std::make_unique<TweenModule>()).

#include <memory>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/tween/TweenNode.h"

namespace Rz {

class Object;

class TweenModule final : public EngineModule {
  public:
    void Animate(float dt, float unscaledDt) override;

    void Add(const std::shared_ptr<detail::TweenNode>& node);
    // Kills every tween (also inside sequences) whose target is `target` or one of its
    // components; how many.
    int KillTarget(const Object* target, bool complete);
    // Tweens running on their own (sequences count once).
    int ActiveCount() const;

    static TweenModule* Current();

  private:
    std::vector<std::shared_ptr<detail::TweenNode>> active_, pending_;
    bool running_ = false;
};

}  // namespace Rz
