// The native alert drawn as a modal card: a backdrop that takes every touch, the card with its
// title and message, the buttons in order (the cancel button last) at a finger's size, and a
// tap on a button answering the alert.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/packages/NativeDialogView.h"
#include "platform/packages/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace {

class NativeDialogViewTest : public ::testing::Test {
  protected:
    NativeDialogViewTest() {
        Rz::Native::ResetForTests();
        Rz::InstallHeadlessModules(engine);
    }
    ~NativeDialogViewTest() override { Rz::Native::ResetForTests(); }

    static Rz::UiRect RectOf(const std::string& path) {
        Rz::GameObject* view = Rz::GameObject::Find("NativeDialogView");
        Rz::Transform* t = view ? view->GetTransform().Find(path) : nullptr;
        return t ? t->GetGameObject().GetComponent<Rz::RectTransform>()->ScreenRect()
                 : Rz::UiRect{};
    }
    void Tap(Rz::Vec2 at) {
        Rz::Input::InjectTouch(0, at, Rz::TouchPhase::Began);
        runner.RunFrames(1);
        Rz::Input::InjectTouch(0, at, Rz::TouchPhase::Ended);
        runner.RunFrames(2);
    }

    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
};

TEST_F(NativeDialogViewTest, DrawsTheCardAndATapAnswersTheAlert) {
    std::string pressed;
    Rz::Native::ShowAlert("Leave the game?", "Your progress is saved.",
                          {{"Quit", [&] { pressed = "Quit"; }}},
                          {"Stay", [&] { pressed = "Stay"; }});
    ASSERT_NE(Rz::NativeDialogView::Ensure(), nullptr);
    runner.RunFrames(2);

    const std::string alert = "Alert " + std::to_string(Rz::Native::ActiveAlert()->id);
    Rz::UiRect backdrop = RectOf(alert), card = RectOf(alert + "/Card");
    EXPECT_EQ(backdrop.Size(), Rz::Vec2(1280, 720));
    EXPECT_EQ(card.Size(), Rz::Vec2(680, 360));
    EXPECT_EQ(card.Center(), Rz::Vec2(640, 360));
    auto* title = Rz::GameObject::Find("Title")->GetComponent<Rz::Text>();
    EXPECT_EQ(title->GetText(), "Leave the game?");
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(Rz::GameObject::Find("Message")->GetComponent<Rz::Text>()->GetText(),
              "Your progress is saved.");
    Rz::UiRect quit = RectOf(alert + "/Card/Quit"), stay = RectOf(alert + "/Card/Stay");
    EXPECT_EQ(quit.Size(), Rz::Vec2(220, 88));
    EXPECT_LT(quit.max.x, stay.min.x);  // the cancel button last
    EXPECT_NEAR(stay.Center().x - 640, 640 - quit.Center().x, 1e-3);

    // The backdrop catches a tap beside the card; the button answers it.
    Tap({40, 40});
    EXPECT_EQ(pressed, "");
    Tap(stay.Center());
    EXPECT_EQ(pressed, "Stay");
    EXPECT_EQ(Rz::Native::ActiveAlert(), nullptr);
    runner.RunFrames(2);
    EXPECT_EQ(Rz::GameObject::Find(alert), nullptr);
}

}  // namespace
