// The gameplay's table of outside calls: one per engine, and a slot nobody bound is an error
// that names it, never a quiet stand-in.

#include <gtest/gtest.h>

#include "gameplay/GameplayPorts.h"
#include "gameplay/GameplayServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

// An unbound slot can still be called: it logs an error with its name and returns an empty result,
// null for a pointer and "" for a string.
TEST(GameplayPorts, AnUnboundSlotIsAnErrorNamedOnceAndDoesNothing) {
    Rz::Engine engine;
    Rz::LogCapture log;
    Rz::GameObject& tornado = Rz::GameObject::Create("Tornado");
    auto& ports = GameplayPorts::Get();
    const Rz::Vec3 before = tornado.GetTransform().Position();
    // Called twice so that the count of one below proves the error is logged once per slot and not
    // once per call.
    ports.Move(tornado, {5, 0, 0});
    ports.Move(tornado, {5, 0, 0});
    EXPECT_EQ(tornado.GetTransform().Position(), before) << "no sliding stand-in";
    EXPECT_EQ(ports.MainPlayer(), nullptr);
    EXPECT_EQ(ports.GetText(tornado), "");
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "GameplayPorts: Move is not bound"), 1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "GameplayPorts: MainPlayer is not bound"), 1);
}

TEST(GameplayPorts, EachEngineHasItsOwnTableAndTheInstallBindsIt) {
    {
        // The inner scope ends the first engine before the second is created, so Get() then refers
        // to the second engine's table.
        Rz::Engine first;
        GameplayPorts::Get().LevelScore = [] { return 42; };
        EXPECT_EQ(GameplayPorts::Get().LevelScore(), 42);
    }
    Rz::Engine second;
    Rz::LogCapture log;
    InstallGameplayServices(Game::GameServices::Of(second));
    Rz::GameObject& label = Rz::GameObject::Create("Label");
    auto& ports = GameplayPorts::Get();
    ports.SetText(label, "3 / 4");
    EXPECT_EQ(ports.GetText(label), "3 / 4");
    // A table shared between engines could still answer 42 here; the installed slot answers 0.
    EXPECT_EQ(ports.LevelScore(), 0) << "the first engine's fake stayed with it";
    EXPECT_FALSE(log.Contains("is not bound")) << log.Dump();
}

}  // namespace
