#pragma once
// Drives an engine with a virtual clock: every frame advances game and real time by a fixed
// step, so a two-minute level runs in a fraction of a second and a run repeats for a seed.

#include <functional>

#include "platform/engine/Engine.h"

namespace Rz {

class HeadlessRunner {
  public:
    explicit HeadlessRunner(Engine& engine, double step = 1.0 / 60.0)
        : engine_(engine), step_(step) {}

    void RunFrames(int frames) {
        for (int i = 0; i < frames && !engine_.QuitRequested(); ++i)
            engine_.Frame(step_);
    }
    // Frames until `seconds` of real (virtual) time have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / step_ + 0.5)); }
    // Frames until `done` holds or `maxSeconds` pass; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        int frames = static_cast<int>(maxSeconds / step_ + 0.5);
        for (int i = 0; i < frames && !engine_.QuitRequested(); ++i) {
            if (done()) return true;
            engine_.Frame(step_);
        }
        return done();
    }
    double Step() const { return step_; }

  private:
    Engine& engine_;
    double step_;
};

}  // namespace Rz
