// Per-object frame overhead of the engine, against a plain loop over the same virtual calls,
// and the cost of resuming many routines.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

class Empty : public Rz::Behaviour {
    RZ_COMPONENT(Empty)
    int n = 0;
    // The increment is kept from being optimized away, yet costs so little that the measured time
    // is nearly all calling overhead.
    void Update() override { benchmark::DoNotOptimize(++n); }
};

void BM_EngineFrame(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    Rz::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        Rz::GameObject::Create("o").AddComponent<Empty>();
    // One frame runs untimed, so work done once for new objects stays out of the figure.
    engine.Frame(1.0 / 60);
    for (auto _ : state)
        engine.Frame(1.0 / 60);
    // The rate multiplies the count by the iterations and divides by the time; inverting it gives
    // seconds per object. A 50 us frame over 10000 objects shows as 5n.
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same behaviours, called by a plain loop: what a frame costs beyond the calls themselves.
void BM_PlainLoopOverTheSameBehaviours(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    Rz::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<Rz::Behaviour*> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(Rz::GameObject::Create("o").AddComponent<Empty>());
    // No engine frame runs here. The calls go through base pointers and stay virtual, so
    // subtracting this figure from BM_EngineFrame's leaves the engine's own share.
    for (auto _ : state)
        for (auto* o : objects)
            o->Update();
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoopOverTheSameBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Looper : public Rz::Behaviour {
    RZ_COMPONENT(Looper)
  public:
    // Never finishes, so the number of waiting routines stays constant however many frames are
    // measured.
    Rz::Routine Loop() {
        for (;;)
            co_await Rz::Wait::NextFrame();
    }
};

void BM_RoutinesResuming(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Warning);
    Rz::Engine engine;
    auto* owner = Rz::GameObject::Create("o").AddComponent<Looper>();
    const int count = static_cast<int>(state.range(0));
    // One object owns all the routines, which keeps per-object cost out of the result.
    for (int i = 0; i < count; ++i)
        owner->StartCoroutine(owner->Loop());
    for (auto _ : state)
        engine.Frame(1.0 / 60);
    // Seconds per routine per frame: 2 ms for 100000 routines shows as 20n.
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesResuming)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
