// The Rampage display and its result card drawn with OpenGL into an off-screen window at
// 1280x720, read back pixel by pixel: every label checked here reads at 4.5:1 or better against
// what is right behind it, and its text is drawn at least 20 px tall (the clock and the counters
// at least 32 px); the lit meadow keeps its own green. The pictures are kept in the test
// temporary folder for a look by eye.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/Lumo_GameController.h"
#include "gameplay/ModesManager.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/RerizorController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/integration/SceneTestSupport.h"
#include "tests/integration/ScreenPixels.h"
#include "tests/integration/WindowedGame.h"

namespace LevelTest {
namespace {

using ScreenPixels::Luminance;
using ScreenPixels::Picture;
using ScreenPixels::PixelFontSize;
using ScreenPixels::Ratio;

using RampageLegibilityTest = LevelFixture;

TEST_F(RampageLegibilityTest, LabelsReadAtFourAndAHalfToOneAndAreLargeEnough) {
    WindowedGame game;
    if (const std::string why = game.Open(); !why.empty()) GTEST_SKIP() << why;
    Rz::Engine& engine = game.Engine();
    Rz::HeadlessRunner& runner = game.Runner();
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    Rerizor::InstallServices(engine);  // as the game does
    ASSERT_TRUE(LoadRampageLevel(gm()));
    runner.RunSeconds(2);
    auto* gc = Rz::FindObjectOfType<Lumo_GameController>();
    auto* modes = ModesManager::Instance();
    ASSERT_TRUE(gc && modes);
    auto* render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);

    struct Check {
        std::string what;
        Rz::GameObject* label;
        float minPixels;
    };
    auto expectReadable = [&](const std::string& file, const std::vector<Check>& checks,
                              bool meadowInView = false) {
        const std::string path = ::testing::TempDir() + file;
        ASSERT_TRUE(render->SaveScreenshot(path.c_str()));
        std::printf("Rampage screenshot: %s\n", path.c_str());
        Picture picture(path);
        ASSERT_NE(picture.px, nullptr);
        ASSERT_EQ(picture.w, 1280);
        if (meadowInView) {
            // Open ground right of the tornado.
            const int groundX = 820, groundY = 600;
            ScreenPixels::ExpectMeadowGreen(picture, groundX, groundY);
            // The funnel stands out from that ground (3:1, as for a drawn shape), not pale: the
            // patch of its upper body, past the dust flying in front of it.
            Rz::GameObject* funnel = modes->_player.Get();
            auto* camera = Rz::Camera::Main();
            ASSERT_TRUE(funnel && camera);
            const float s = funnel->GetTransform().LocalScale().y;
            const Rz::Vec3 body = camera->WorldToScreenPoint(funnel->GetTransform().Position() +
                                                             Rz::Vec3{0, 10.f * s, 0});
            const int fx = static_cast<int>(body.x), fy = picture.h - static_cast<int>(body.y);
            ASSERT_TRUE(fx >= 12 && fx + 12 < picture.w && fy >= 12 && fy + 12 < picture.h);
            std::vector<double> patch;
            for (int y = fy - 12; y < fy + 12; ++y)
                for (int x = fx - 12; x < fx + 12; ++x)
                    patch.push_back(Luminance(picture.At(x, y)));
            // The darkest twentieth of the patch: the pale dust whirling in front can cover most
            // of it, but a pale funnel has no dark pixel at all.
            std::nth_element(patch.begin(), patch.begin() + patch.size() / 20, patch.end());
            const double funnelContrast =
                Ratio(patch[patch.size() / 20], Luminance(picture.At(groundX, groundY)));
            std::printf("Funnel against the meadow: %.2f:1\n", funnelContrast);
            EXPECT_GE(funnelContrast, 3.0) << "funnel at " << fx << "," << fy;
        }
        for (const Check& c : checks) {
            SCOPED_TRACE(c.what);
            ASSERT_NE(c.label, nullptr);
            ASSERT_TRUE(c.label->ActiveInHierarchy());
            auto* rect = c.label->GetComponent<Rz::RectTransform>();
            ASSERT_NE(rect, nullptr);
            EXPECT_GE(picture.TextContrast(rect->ScreenRect()), 4.5);
            EXPECT_GE(PixelFontSize(*c.label), c.minPixels);
        }
    };
    auto child = [](Rz::GameObject* root, const char* path) -> Rz::GameObject* {
        Rz::Transform* t = root ? root->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    };

    // The briefing and its Start button.
    Rz::GameObject* brief = gc->Interface.LevelBrief.Get();
    expectReadable("rampage-brief.png", {{"Start", child(brief, "Card/StartButton/Label"), 20}});

    // The level in its last 15 s: the red clock, the counters, the locked rows.
    gc->SendMessage("HideLevelBrief");
    gc->LevelTime = 15;
    runner.RunSeconds(2);
    Rz::GameObject* hudRoot = &modes->GetGameObject();
    expectReadable(
        "rampage-last-seconds.png",
        {{"clock", gc->Interface.TimerText.Get(), 32},
         {"fence count", modes->FenceTxt.Get(), 32},
         {"huts locked", child(hudRoot, "RampageUI/HutsCounter/HutsLocked/HutsLockedLabel"), 20},
         {"objective count", modes->Objectives->objectiveText.Get(), 32},
         {"growth level", modes->growthTxt.Get(), 20}},
        true);

    // The failure card after a hazard box: its line and its buttons.
    Rz::GameObject* box = nullptr;
    if (auto* b = Rz::FindObjectOfType<ParticleBoxesHit>()) box = &b->GetGameObject();
    Rz::GameObject* tornado = TornadoTrigger();
    ASSERT_TRUE(box && tornado);
    box->GetComponent<ParticleBoxesHit>()->HitBy(*tornado);
    Rz::GameObject* failed = gc->Interface.LevelFailed.Get();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return failed->ActiveInHierarchy(); }, 8));
    runner.RunSeconds(1);  // the card pops in
    expectReadable("rampage-failed.png", {{"reason", child(failed, "Card/Body"), 20},
                                          {"Retry", child(failed, "Card/Retry/Label"), 20},
                                          {"Menu", child(failed, "Card/Menu/Label"), 20}});
    engine.Shutdown();
}

}  // namespace
}  // namespace LevelTest
