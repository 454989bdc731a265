// Frame time of a busy scene at 1280x720: 2,000 instanced boxes and a full-screen canvas of
// 100 outlined labels. The OpenGL case needs a display (Xvfb) or SDL's offscreen driver,
// which it picks when no display is set; the null case measures the CPU side alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace Rz;

// Builds the scene that both benchmarks draw, so that the OpenGL and null figures differ by
// backend and not by content. An engine with its modules must already exist, as the objects
// created here are what its frames then process. RunFrames warms the engine up, times whole frames
// and publishes the counters.
void BuildScene() {
    GameObject& cam = GameObject::Create("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 28, -40});
    cam.GetTransform().SetEulerAngles({35, 0, 0});
    cam.AddComponent<Camera>()->backgroundColor = Color::FromHex("#bfe6ff");
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 35, 0});
    sun.AddComponent<Light>()->fogColor = Color::FromHex("#bfe6ff");

    const Color palette[] = {Color::FromHex("#b07a4a"), Color::FromHex("#efe3c8"),
                             Color::FromHex("#c8503c"), Color::FromHex("#f4f4f4"),
                             Color::FromHex("#3c78c8")};
    for (int i = 0; i < 2000; ++i) {
        GameObject& box = GameObject::Create("Box");
        // A grid of 50 columns by 40 rows, 1.6 apart: x runs from -40 to 38.4 and z from -20 to
        // 42.4. Box 51 lands in column 1, row 1, at (-38.4, -18.4).
        float x = static_cast<float>(i % 50) * 1.6f - 40.f;
        float z = static_cast<float>(i / 50) * 1.6f - 20.f;
        box.GetTransform().SetPosition({x, 0.5f, z});
        // Varies the yaw in whole degrees from 0 to 89, so neighbours get different transforms;
        // box 13 gets 91 % 90 = 1.
        box.GetTransform().SetEulerAngles({0, static_cast<float>(i * 7 % 90), 0});
        auto* r = box.AddComponent<MeshRenderer>();
        r->color = palette[i % 5];
    }

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        GameObject& label = GameObject::Create("Label");
        label.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto* rt = label.AddComponent<RectTransform>();
        // Each label is anchored to its own cell of a 10 x 10 grid over the canvas. Label 37 spans
        // 0.7 to 0.8 across and 0.3 to 0.4 along the other axis.
        rt->SetAnchors(
            {static_cast<float>(i % 10) / 10.f, static_cast<float>(i / 10) / 10.f},
            {static_cast<float>(i % 10 + 1) / 10.f, static_cast<float>(i / 10 + 1) / 10.f});
        rt->sizeDelta = {0, 0};
        auto* t = label.AddComponent<Text>();
        t->text = "Label " + std::to_string(i);
        t->fontSize = 24;
        t->outlineWidth = 2;
        // Half the labels are bold, so both weights are in use in every frame.
        t->bold = i % 2 == 0;
    }
}

// Needs a render module installed beforehand, because the pointer found here is used unchecked.
void RunFrames(benchmark::State& state, Engine& engine) {
    auto* render = RenderModule::Find();
    for (int i = 0; i < 3; ++i)
        engine.Frame(1.0 / 60);  // glyphs and buffers made before timing
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        // Waits for the backend to complete the frame, so its cost falls in this iteration and not
        // in a later one.
        render->Backend().Finish();
    }
    // A rate counter divides by the benchmark's measured time: wall time for the OpenGL case, CPU
    // time for the null one.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = render->LastFrame().InstanceCount();
}

void BM_FrameOpenGL(benchmark::State& state) {
    // Has to happen before the window opens, since SDL reads the variable when its video starts. A
    // driver chosen by the user is left alone.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window;
    if (!window.Open({1280, 720, "bench", false, false, false})) {
        state.SkipWithError("no window or GL context");
        return;
    }
    {
        // Declared after the window and in a narrower scope, so the engine is destroyed while the
        // window still exists.
        Engine engine;
        if (!InstallWindowedModules(engine, window)) {
            state.SkipWithError("no GL backend");
            return;
        }
        BuildScene();
        RunFrames(state, engine);
        // Taken after the timed loop, so saving the picture does not affect the result; skipped
        // when the variable is unset.
        if (const char* shot = std::getenv("RERIZOR_BENCH_SCREENSHOT"))
            RenderModule::Find()->SaveScreenshot(shot);
    }
}
BENCHMARK(BM_FrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// With no window to open, this case needs no display and has no early exit.
void BM_FrameNullBackend(benchmark::State& state) {
    Engine engine;
    InstallHeadlessModules(engine);
    BuildScene();
    RunFrames(state, engine);
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
