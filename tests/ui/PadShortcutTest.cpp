// A game pad's button pressing an on-screen button: only while a tap on it would reach it,
// and one pad press works one shortcut.

#include "UiTestSupport.h"

#include "platform/ui/PadShortcut.h"

namespace Rz::Test {
namespace {

class PadShortcutTest : public UiTest {
  protected:
    PadShortcutTest() { Input::InjectPadConnected(0, true); }
    Button& Shortcut(GameObject& parent, const char* name, Vec2 pos, int& clicks) {
        Button& b = MakeButton(parent, name, pos);
        b.GetGameObject().AddComponent<PadShortcut>();  // Start
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    void PressStart() {
        Input::InjectPadButton(0, PadButton::Start, true);
        runner.RunFrames(1);
        Input::InjectPadButton(0, PadButton::Start, false);
        runner.RunFrames(1);
    }
};

TEST_F(PadShortcutTest, StartPressesTheButtonOnlyWhileATapWouldReachIt) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& pause = Shortcut(canvas, "Pause", {0, 0}, clicks);
    PressStart();
    EXPECT_EQ(clicks, 1);
    Input::InjectPadButton(0, PadButton::A, true);  // another button does nothing
    runner.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // Covered by a panel that catches taps: not pressed.
    GameObject& cover = MakeRect(canvas, "Cover", {0, 0}, {1280, 720});
    cover.AddComponent<Image>();
    PressStart();
    EXPECT_EQ(clicks, 1);
    cover.SetActive(false);
    pause.SetInteractable(false);
    PressStart();
    EXPECT_EQ(clicks, 1);
    pause.SetInteractable(true);
    pause.GetGameObject().SetActive(false);
    PressStart();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PadShortcutTest, OneStartPausesWithoutAlsoResuming) {
    GameObject& canvas = MakeCanvas();
    int pauses = 0, resumes = 0;
    Button& pause = Shortcut(canvas, "Pause", {300, 200}, pauses);
    GameObject& screen = MakeRect(canvas, "PauseScreen", {0, 0}, {1280, 720});
    screen.AddComponent<Image>();
    Shortcut(screen, "Resume", {0, 0}, resumes);
    screen.SetActive(false);
    pause.onClick.AddListener([&] { screen.SetActive(true); });
    PressStart();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(screen.ActiveSelf());
    PressStart();  // the pause button is under the screen now
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace Rz::Test
