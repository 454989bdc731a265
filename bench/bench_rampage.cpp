// One headless frame of the whole Rampage level mid-play: every prop of the map, chunks in
// flight from props breaking, the computer cars out, the tornado moving and the display
// updating. Goal: under 2 ms a frame on one core (more than 8x real time at 60 Hz).

#include <benchmark/benchmark.h>

#include "gameplay/GameplayPorts.h"
#include "gameplay/PropIndex.h"
#include "gameplay/destruction.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"
#include "tests/gameplay/FullLevel.h"

namespace {

// Steers the tornado at the nearest prop it may break, as a player would.
struct Seeker {
    GameplayTest::FullLevel& level;
    Rz::Vec3 goal{0};
    int frame = 0;

    void Pick() {
        Rz::Vec3 from = level.tornado->GetTransform().Position();
        float best = 1e9f;
        for (auto* d : Rz::FindObjectsOfType<destruction>()) {
            auto* idx = d->GetComponent<PropIndex>();
            if (!idx || d->IsCrushed() || d->_isOnce ||
                !PropIndex::CanDestroyProp(idx->propType, level.modes->currentLevel))
                continue;
            float dist = glm::length(d->GetTransform().Position() - from);
            if (dist < best) best = dist, goal = d->GetTransform().Position();
        }
    }
    Rz::Vec2 Stick(Rz::GameObject* stick) {
        if (stick != level.controller->joystick.Get()) return {0, 0};
        if (frame++ % 10 == 0) Pick();
        Rz::Transform& t = level.tornado->GetTransform();
        Rz::Vec3 local = t.InverseTransformDirection(goal - t.Position());
        Rz::Vec2 v{local.x, local.z};
        return glm::length(v) > 1e-3f ? glm::normalize(v) : Rz::Vec2{0};
    }
};

void BM_RampageFrame(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    GameplayTest::FullLevel level(5);
    if (!level.ok) {
        state.SkipWithError("the level's prefabs did not load");
        return;
    }
    Seeker seeker{level};
    GameplayPorts::Get().StickAxes = [&](Rz::GameObject* s) { return seeker.Stick(s); };
    level.modes->currentLevel = 1;  // fences and huts break: chunks fly from the first second
    level.runner->RunSeconds(8);    // the opening wave of cars is out, props are breaking
    for (auto _ : state)
        level.engine->Frame(1.0 / 60);
    state.counters["fences"] = level.modes->FencesCounter;
    state.counters["huts"] = level.modes->HutsCounter;
}
BENCHMARK(BM_RampageFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frame drawn with OpenGL into a 1280x720 window (under Xvfb: the software
// renderer). Goal: 60 frames a second, so under 16.7 ms a frame.
void BM_RampageWindowedFrame(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    Rz::Window window;
    Rz::WindowOptions options;
    options.vsync = false;
    if (!window.Open(options)) {
        state.SkipWithError("no display for an OpenGL window");
        return;
    }
    GameplayTest::FullLevel level(5, &window);
    if (!level.ok) {
        state.SkipWithError("the level's prefabs did not load");
        return;
    }
    Seeker seeker{level};
    GameplayPorts::Get().StickAxes = [&](Rz::GameObject* s) { return seeker.Stick(s); };
    level.modes->currentLevel = 1;
    level.runner->RunSeconds(8);
    for (auto _ : state)
        level.engine->Frame(1.0 / 60);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RampageWindowedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
