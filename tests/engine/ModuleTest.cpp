// Engine modules added while a frame runs (a service holder made on its first look-up).

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/HeadlessRunner.h"

namespace {

struct Counter final : Rz::EngineModule {
    int begun = 0, ended = 0;
    void BeginFrame() override { ++begun; }
    void EndFrame() override { ++ended; }
};

// Adds new modules from inside each frame phase, enough of them to move the engine's list.
struct Adder final : Rz::EngineModule {
    explicit Adder(Rz::Engine& e) : engine(e) {}
    Rz::Engine& engine;
    Counter* last = nullptr;
    void Add() {
        for (int i = 0; i < 8; ++i)
            last = &engine.AddModule(std::make_unique<Counter>());
    }
    void BeginFrame() override { Add(); }
    void Animate(float, float) override { Add(); }
    void EndFrame() override { Add(); }
};

TEST(EngineModules, AddedDuringAFrameRunFromTheNextPhaseOn) {
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
    engine.AddModule(std::make_unique<Counter>());
    auto& adder = engine.AddModule(std::make_unique<Adder>(engine));
    runner.RunFrames(3);
    ASSERT_NE(adder.last, nullptr);
    EXPECT_EQ(adder.last->ended, 1);  // added during the frame's EndFrame walk, called in it
}

}  // namespace
