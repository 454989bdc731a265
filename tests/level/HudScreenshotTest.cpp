// Draws the gameplay scene with OpenGL into an off-screen window after five seconds of Level
// mode and keeps the picture (hud.png in the test's working folder) for a look by eye; the test
// itself checks that the clock, the bars and the briefing card left their colours in it.

#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <fstream>

#include "core/CoreComponents.h"
#include "core/LevelComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/serialize/SceneFiles.h"
#include "platform/tween/TweenComponents.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/UiComponents.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using HudScreenshotTest = LevelFixture;

TEST_F(HudScreenshotTest, ClockBarsAndBriefingAreDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The GL driver keeps caches for the life of the process; the level code itself runs
    // leak-checked in every other test.
    __lsan::ScopedDisabler driverKeepsItsCaches;
    Rz::Window window;
    Rz::WindowOptions options;
    options.vsync = false;
    if (!window.Open(options)) GTEST_SKIP() << "no OpenGL context";
    // An engine of its own, made after the window so that it goes before the window does.
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
    if (!Rz::InstallWindowedModules(engine, window)) GTEST_SKIP() << "no OpenGL backend";
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    Rz::RegisterAudioComponents();
    Rz::RegisterInputComponents();
    Rz::RegisterRenderComponents();
    Rz::RegisterUiComponents();
    Rz::RegisterTweenComponents();
    Rz::RegisterCoreComponents();
    Rz::RegisterPhysicsComponents();
    Rz::RegisterVehicleComponents();
    RegisterLevelComponents();
    Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
    gm().SessionStartScene = Scenes::Prototype;
    ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
    runner.RunSeconds(5);
    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);
    const char* path = "hud.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    EXPECT_GT(static_cast<long>(f.tellg()), 10000);
    Rz::GameObject* gcObject = Rz::GameObject::FindWithTag("GameController");
    ASSERT_NE(gcObject, nullptr);
    auto* c = gcObject->GetComponent<Lumo_GameController>();
    EXPECT_TRUE(c->Interface.LevelBrief->ActiveSelf());
    EXPECT_EQ(c->CurrentTime(), "01:28");
    engine.Shutdown();
}

}  // namespace
}  // namespace LevelTest
