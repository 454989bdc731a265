// The tutorial scene drawn with OpenGL into an off-screen window at 1280x720 and read back
// pixel by pixel, in each of its two tutorials: the title and the typed instruction read at
// 4.5:1 or better against the plate behind them, each hand hint sits right above the control
// it points at and over no other control, the lit meadow keeps its own green, and the
// completion panels read too, as do the prize wheel's labels. The pictures are kept in the
// test temporary folder.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/SpinWheel.h"
#include "gameplay/TutorialManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"
#include "platform/serialize/Resources.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/Canvas.h"
#include "tests/integration/SceneTestSupport.h"
#include "tests/integration/ScreenPixels.h"
#include "tests/integration/WindowedGame.h"

namespace LevelTest {
namespace {

using ScreenPixels::Picture;
using ScreenPixels::PixelFontSize;

Rz::GameObject* Child(Rz::GameObject* root, const char* path) {
    Rz::Transform* t = root ? root->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
}

Rz::UiRect ScreenRectOf(Rz::GameObject* go) {
    auto* rect = go ? go->GetComponent<Rz::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rz::UiRect{};
}

bool Overlap(const Rz::UiRect& a, const Rz::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class TutorialLegibilityTest : public LevelFixture {
  protected:
    struct Label {
        std::string what;
        Rz::GameObject* label;
    };

    // Saves the frame as `file` and checks every label of `labels`: 4.5:1, 20 px or taller.
    void ExpectReadable(const std::string& file, const std::vector<Label>& labels,
                        bool meadowInView) {
        const std::string path = ::testing::TempDir() + file;
        ASSERT_TRUE(render->SaveScreenshot(path.c_str()));
        std::printf("Tutorial screenshot: %s\n", path.c_str());
        Picture picture(path);
        ASSERT_NE(picture.px, nullptr);
        ASSERT_EQ(picture.w, 1280);
        // Open ground left of the car or the tornado.
        if (meadowInView) ScreenPixels::ExpectMeadowGreen(picture, 250, 450);
        for (const Label& l : labels) {
            SCOPED_TRACE(l.what);
            ASSERT_NE(l.label, nullptr);
            ASSERT_TRUE(l.label->ActiveInHierarchy());
            EXPECT_GE(picture.TextContrast(ScreenRectOf(l.label)), 4.5);
            EXPECT_GE(PixelFontSize(*l.label), 20);
        }
    }

    // `hint` sits just above `targets` (its centre over them, at most 60 px up) and covers
    // none of `others`.
    static void ExpectHintAbove(Rz::GameObject* hint, const std::vector<Rz::GameObject*>& targets,
                                const std::vector<Rz::GameObject*>& others) {
        ASSERT_NE(hint, nullptr);
        SCOPED_TRACE(hint->Name());
        EXPECT_TRUE(hint->ActiveInHierarchy());
        ASSERT_FALSE(targets.empty());
        Rz::UiRect t{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (Rz::GameObject* target : targets) {
            ASSERT_NE(target, nullptr);
            const Rz::UiRect r = ScreenRectOf(target);
            t.min = glm::min(t.min, r.min);
            t.max = glm::max(t.max, r.max);
        }
        const Rz::UiRect h = ScreenRectOf(hint);
        EXPECT_GE(h.Center().x, t.min.x);
        EXPECT_LE(h.Center().x, t.max.x);
        EXPECT_GE(h.min.y, t.max.y - 1);
        EXPECT_LE(h.min.y - t.max.y, 60);
        for (Rz::GameObject* other : others) {
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(Overlap(h, ScreenRectOf(other))) << "over " << other->Name();
        }
    }

    bool Open(TutorialModes which) {
        gm().InitializeGame();
        gm().CurrentGameMode = GameMode::Tutorial;
        gm().CurrentTutMode = which;
        return Rz::SceneManager::LoadScene("Tutorial");
    }

    Rz::RenderModule* render = nullptr;
};

TEST_F(TutorialLegibilityTest, TitlesHintsMeadowAndCompletionPanelsRead) {
    WindowedGame game;
    if (const std::string why = game.Open(); !why.empty()) GTEST_SKIP() << why;
    Rz::Engine& engine = game.Engine();
    Rz::HeadlessRunner& runner = game.Runner();
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    Rerizor::InstallServices(engine);  // as the game does
    render = Rz::RenderModule::Find();
    ASSERT_NE(render, nullptr);

    // The car tutorial's first step, typed out: the pedal hint over GAS, not over NOS.
    ASSERT_TRUE(Open(TutorialModes::CarTutorial));
    runner.RunSeconds(2);
    auto* car = CarTutorialManager::Instance();
    ASSERT_NE(car, nullptr);
    Rz::GameObject* carPanel = car->InstructionPanel.Get();
    ExpectReadable("tutorial-car-step.png",
                   {{"car title", Child(carPanel, "Title")},
                    {"car instruction", Child(carPanel, "Instruction")}},
                   true);
    Rz::GameObject* gas = &car->GasButton->GetGameObject();
    Rz::GameObject* brake = &car->BrakeButton->GetGameObject();
    Rz::GameObject* nos = &car->NOSButton->GetGameObject();
    ExpectHintAbove(car->RightCanvasTap.Get(), {gas}, {nos, brake});
    // Its arrow hint, once the pedal is pressed, over the two arrows.
    car->GasButton->Press();
    runner.RunFrames(2);
    ExpectHintAbove(
        car->LeftCanvasTap.Get(),
        {&car->LeftArrowButton->GetGameObject(), &car->RightArrowButton->GetGameObject()},
        {nos, gas, brake});

    // The car tutorial's completion panel.
    for (size_t i = 0; i < car->Instructions.size(); ++i)
        car->InstructionCompleted();
    runner.RunSeconds(4);
    Rz::GameObject* carDone = car->CompletePanel.Get();
    ExpectReadable("tutorial-car-complete.png",
                   {{"car message", Child(carDone, "Card/Message")},
                    {"car continue", Child(carDone, "Card/Continue/Label")},
                    {"car bonus", Child(carDone, "Card/Bonus/Label")}},
                   false);

    // The tornado tutorial's first step: the turn hint over the right stick.
    ASSERT_TRUE(Open(TutorialModes::RerizorTutorial));
    runner.RunSeconds(2);
    auto* tornado = TutorialManager::Instance();
    ASSERT_NE(tornado, nullptr);
    Rz::GameObject* panel = tornado->InstructionPanel.Get();
    ExpectReadable("tutorial-rerizor-step.png",
                   {{"tornado title", Child(panel, "Title")},
                    {"tornado instruction", Child(panel, "Instruction")}},
                   true);
    Rz::Transform* ui = tornado->RightTap->GetTransform().Parent();
    ASSERT_NE(ui, nullptr);
    ExpectHintAbove(tornado->RightTap.Get(),
                    {Child(&ui->GetGameObject(), "RerizorControls/TurnStick")},
                    {Child(&ui->GetGameObject(), "RerizorControls/MoveStick")});

    // The prize wheel of the menus, its prize drawn: the labels over its dark panel.
    ASSERT_TRUE(Open(TutorialModes::None));
    Rz::GameObject& canvas = Rz::GameObject::Create("Canvas");
    canvas.AddComponent<Rz::Canvas>();
    Rz::GameObject* wheelTemplate = Rz::Resources::LoadPrefab("Prefabs/Menus/SpinWheel");
    ASSERT_NE(wheelTemplate, nullptr);
    Rz::GameObject& wheelMenu = Rz::Instantiate(*wheelTemplate);
    wheelMenu.GetTransform().SetParent(&canvas.GetTransform(), false);
    wheelMenu.SetActive(true);
    runner.RunFrames(2);
    auto* wheel = wheelMenu.GetComponent<SpinWheel>();
    ASSERT_NE(wheel, nullptr);
    wheel->DetermineReward(0);
    runner.RunFrames(2);
    ExpectReadable("tutorial-wheel.png",
                   {{"prize name", &wheel->RewardedText->GetGameObject()},
                    {"cool-down", &wheel->cooldownText->GetGameObject()},
                    {"swipe hint", wheel->SwipeImg.Get()}},
                   false);
    engine.Shutdown();
}

}  // namespace
}  // namespace LevelTest
