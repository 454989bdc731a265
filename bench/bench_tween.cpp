// Cost of running tweens each frame: many endless value tweens, and transform tweens with a
// sequence per object (the shape of the growth bounce).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tw.h"
#include "platform/tween/TweenModule.h"

namespace {

// The tweens run from 0 to 1 in one second, so at 1/60 s a frame each leg of the yoyo takes 60
// frames.
void BM_ValueTweens(benchmark::State& state) {
    Rz::Engine engine;
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    std::vector<float> values(static_cast<size_t>(state.range(0)), 0.f);
    // Each pair of lambdas keeps a reference to its element, so the vector gets its full size up
    // front and must not grow while the tweens run.
    for (auto& v : values)
        Rz::Tw::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f)
            .SetLoops(-1, Rz::LoopType::Yoyo)
            .SetEase(Rz::Ease::InOutSine);
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        benchmark::DoNotOptimize(values.data());
    }
    // An item is one tween advanced by one frame: 60 iterations with 1000 tweens count as 60000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueTweens)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TransformSequences(benchmark::State& state) {
    Rz::Engine engine;
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = Rz::GameObject::Create("Prop").GetTransform();
        auto seq = Rz::Tw::MakeSequence();
        // Each Join runs beside the Append before it, so one loop is two steps of 0.2 s: up and
        // larger, then back down.
        seq.Append(Rz::Tw::DOScale(t, 1.2f, 0.2f))
            .Join(Rz::Tw::DOMoveY(t, 0.2f, 0.2f))
            .Append(Rz::Tw::DOScale(t, 1.f, 0.2f))
            .Join(Rz::Tw::DOMoveY(t, 0.f, 0.2f));
        seq.SetEase(Rz::Ease::OutBounce).SetLoops(-1);
    }
    for (auto _ : state)
        engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformSequences)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
