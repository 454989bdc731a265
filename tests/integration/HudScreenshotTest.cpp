// Draws the gameplay scene with OpenGL into an off-screen window after five seconds of Level
// mode and keeps the picture (hud.png in the test temporary folder) for a look by eye; the test
// itself checks that the clock, the bars and the briefing card left their colours in it.

#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"
#include "tests/integration/WindowedGame.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using HudScreenshotTest = LevelFixture;

TEST_F(HudScreenshotTest, ClockBarsAndBriefingAreDrawn) {
    WindowedGame game;
    if (const std::string why = game.Open(); !why.empty()) GTEST_SKIP() << why;
    Rz::Engine& engine = game.Engine();
    Rz::HeadlessRunner& runner = game.Runner();
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    GameplayBindings::Bind(GameplayPorts::Get());
    gm().SessionStartScene = Scenes::Prototype;
    ASSERT_TRUE(Rz::SceneManager::LoadScene("Prototype"));
    runner.RunSeconds(5);
    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);
    const std::string file = ::testing::TempDir() + "hud.png";
    const char* path = file.c_str();
    ASSERT_TRUE(render->SaveScreenshot(path));
    std::printf("HUD screenshot: %s\n", path);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path, &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto dark = [](std::array<int, 3> c) { return c[0] < 90 && c[1] < 90 && c[2] < 100; };
    // The clock's plate behind bright digits, top centre.
    EXPECT_TRUE(dark(at(540, 30))) << at(540, 30)[0];
    int bright = 0;
    for (int x = 560; x < 720; ++x)
        for (int y = 35; y < 85; ++y)
            if (auto c = at(x, y); c[0] > 180 && c[1] > 180 && c[2] > 180) ++bright;
    EXPECT_GT(bright, 300);
    // The full health bar: red, top left.
    auto health = at(250, 48);
    EXPECT_GT(health[0], 140);
    EXPECT_LT(health[1], 110);
    // The empty score bar under the clock.
    EXPECT_TRUE(dark(at(640, 127)));
    // The briefing card, cream, with its dark text.
    auto card = at(300, 470);
    EXPECT_GT(card[0], 220);
    EXPECT_GT(card[1], 220);
    int ink = 0;
    for (int x = 330; x < 950; ++x)
        if (auto c = at(x, 405); c[0] < 90) ++ink;
    EXPECT_GT(ink, 40);
    stbi_image_free(px);
    Rz::GameObject* gcObject = Rz::GameObject::FindWithTag("GameController");
    ASSERT_NE(gcObject, nullptr);
    auto* c = gcObject->GetComponent<Lumo_GameController>();
    EXPECT_TRUE(c->Interface.LevelBrief->ActiveSelf());
    EXPECT_EQ(c->CurrentTime(), "00:28");  // the first numbered level, held behind the briefing
    engine.Shutdown();
}

}  // namespace
}  // namespace LevelTest
