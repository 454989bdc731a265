/*
 * Drives the UI with injected touches, mouse events, typed text and key presses and checks which
 * object takes them and what it does in answer. A test builds its canvas and widgets, injects
 * input at a point that At turns into screen coordinates, runs frames, then reads listener counts
 * or widget state. Injected input shows its effect only once the runner has run a frame, so
 * inject, run, expect is the order to keep. Several tests go on from the state left by their
 * earlier steps, so their totals add up from top to bottom.
 */
#include "UiTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiModule.h"

namespace Rz::Test {
namespace {

// Tallies the three events of a button. The listeners keep this object's address, so it must stay
// in place, neither moved nor destroyed, for as long as the button can fire.
struct Counts {
    int clicks = 0, presses = 0, releases = 0;
    void Watch(Button& b) {
        b.onClick.AddListener([this] { ++clicks; });
        b.onPress.AddListener([this] { ++presses; });
        b.onRelease.AddListener([this] { ++releases; });
    }
};

TEST_F(UiTest, ButtonClickedByTapPressAndReleaseInOrder) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton(canvas, "Play", {0, 0});
    std::vector<std::string> order;
    b.onPress.AddListener([&] { order.push_back("press"); });
    b.onRelease.AddListener([&] { order.push_back("release"); });
    b.onClick.AddListener([&] { order.push_back("click"); });
    // At gives (690, 380). The button reaches 100 to either side and 50 above and below the centre
    // (640, 360), so this point is inside.
    Tap(At({50, 20}));
    EXPECT_EQ(order, (std::vector<std::string>{"press", "release", "click"}));
    Tap(At({150, 0}));  // outside the 200x100 rect
    // Still three entries: the miss caused no event at all, not even a press.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(UiTest, CanvasGroupAlphaZeroWithoutBlockingLetsTheClickThrough) {
    GameObject& canvas = MakeCanvas();
    Button& below = MakeButton(canvas, "Below", {0, 0});
    GameObject& overlay = MakeRect(canvas, "Overlay", {0, 0}, {400, 400});
    auto* group = overlay.AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    // Overlay is the later sibling, so without the group's settings this button would take the tap
    // at the centre before Below.
    Button& hidden = MakeButton(overlay, "Hidden", {0, 0});
    Counts hiddenCounts, belowCounts;
    hiddenCounts.Watch(hidden);
    belowCounts.Watch(below);

    Tap(At({0, 0}));
    EXPECT_EQ(hiddenCounts.clicks, 0);
    EXPECT_EQ(hiddenCounts.presses, 0);
    EXPECT_EQ(belowCounts.clicks, 1);

    // Blocking again, but not interactable: the hidden button swallows the tap and does nothing.
    group->blocksRaycasts = true;
    group->interactable = false;
    // Alpha is still 0 here, so being invisible is not enough to let a tap through; blocksRaycasts
    // decides that.
    Tap(At({0, 0}));
    EXPECT_EQ(hiddenCounts.clicks, 0);
    // The count staying at 1 shows that the tap did not fall through to the lower button.
    EXPECT_EQ(belowCounts.clicks, 1);
    // The button's own flag was never touched: IsInteractable also takes the group above it into
    // account.
    EXPECT_FALSE(hidden.IsInteractable());
}

TEST_F(UiTest, LaterSiblingGetsThePressOfOverlappingButtons) {
    GameObject& canvas = MakeCanvas();
    Button& first = MakeButton(canvas, "First", {0, 0});
    Button& second = MakeButton(canvas, "Second", {50, 0});
    Counts a, b;
    a.Watch(first);
    b.Watch(second);
    // First spans x from -100 to 100 and Second from -50 to 150, so 25 lies in both and only the
    // sibling order can decide.
    Tap(At({25, 0}));
    EXPECT_EQ(a.presses, 0);
    EXPECT_EQ(b.presses, 1);

    // Reordering live objects is enough to change who is hit. The old winner must stay at one
    // press while First gets its own.
    first.GetTransform().SetAsLastSibling();
    Tap(At({25, 0}));
    EXPECT_EQ(a.presses, 1);
    EXPECT_EQ(b.presses, 1);
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(UiTest, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
    // The canvas that should win is made first. If creation order decided, Bottom would be on top
    // and the test would fail.
    GameObject& top = MakeCanvas("Top", 5);
    GameObject& bottom = MakeCanvas("Bottom", 0);
    Button& onTop = MakeButton(top, "OnTop", {0, 0});
    Button& under = MakeButton(bottom, "Under", {0, 0});
    Counts t, u;
    t.Watch(onTop);
    u.Watch(under);
    Tap(At({0, 0}));
    EXPECT_EQ(t.clicks, 1);
    EXPECT_EQ(u.clicks, 0);
}

TEST_F(UiTest, ReleaseOffTheButtonReleasesWithoutClick) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton(canvas, "B", {0, 0});
    Counts c;
    c.Watch(b);
    // A finger id other than 0 makes sure that state is kept under the id of the touch, which
    // IsPointerOverUi is then asked for.
    Input::InjectTouch(3, At({0, 0}), TouchPhase::Began);
    runner.RunFrames(1);
    EXPECT_TRUE(b.IsPressed());
    EXPECT_TRUE(UiModule::Find()->IsPointerOverUi(3));
    // The button ends 100 right of the centre, so 400 is well outside it when the finger lifts.
    Input::InjectTouch(3, At({400, 0}), TouchPhase::Moved);
    runner.RunFrames(1);
    Input::InjectTouch(3, At({400, 0}), TouchPhase::Ended);
    runner.RunFrames(1);
    EXPECT_EQ(c.presses, 1);
    // A press is paired with a release even off the button; only the click depends on where the
    // finger lifts.
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(b.IsPressed());
    runner.RunFrames(1);
    EXPECT_FALSE(UiModule::Find()->IsPointerOverUi(3));
}

TEST_F(UiTest, NonInteractableButtonAndNonTargetImage) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton(canvas, "B", {0, 0});
    Counts c;
    c.Watch(b);
    b.SetInteractable(false);
    Tap(At({0, 0}));
    // Neither count can go below zero, so a sum of 0 proves that both are 0.
    EXPECT_EQ(c.clicks + c.presses, 0);
    b.SetInteractable(true);
    // A decoration on top that is not a raycast target does not steal the tap.
    GameObject& deco = MakeRect(canvas, "Deco", {0, 0}, {300, 300});
    deco.AddComponent<Image>()->raycastTarget = false;
    Tap(At({0, 0}));
    EXPECT_EQ(c.clicks, 1);
    // An inactive button is not there at all.
    b.GetGameObject().SetActive(false);
    Tap(At({0, 0}));
    EXPECT_EQ(c.clicks, 1);
    // The decoration is still there but is no raycast target, and the bare canvas is no hit
    // either, so nothing is left to find.
    EXPECT_EQ(UiModule::Find()->Raycast(At({0, 0})), nullptr);
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    GameObject& canvas = MakeCanvas();
    Button& gas = MakeButton(canvas, "Gas", {400, 0});
    Button& brake = MakeButton(canvas, "Brake", {-400, 0});
    // Both touches begin before the same frame, so one frame has to handle two presses. Lifting
    // finger 0 must then leave finger 1's button held.
    Input::InjectTouch(0, At({400, 0}), TouchPhase::Began);
    Input::InjectTouch(1, At({-400, 0}), TouchPhase::Began);
    runner.RunFrames(1);
    EXPECT_TRUE(gas.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
    Input::InjectTouch(0, At({400, 0}), TouchPhase::Ended);
    runner.RunFrames(1);
    EXPECT_FALSE(gas.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
}

TEST_F(UiTest, MouseClicksAsFingerMinusOne) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton(canvas, "B", {0, 0});
    Counts c;
    c.Watch(b);
    Input::InjectMouseMove(At({0, 0}));
    runner.RunFrames(1);
    // Hovering is enough: no mouse button is down yet.
    EXPECT_TRUE(UiModule::Find()->IsPointerOverUi(-1));
    Input::InjectMouseButton(0, true, At({0, 0}));
    runner.RunFrames(1);
    Input::InjectMouseButton(0, false, At({0, 0}));
    runner.RunFrames(1);
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(UiTest, SliderFollowsDragWithinItsRangeAndWholeNumbers) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Volume", {0, 0}, {400, 40});
    go.AddComponent<Image>();
    // The fill has no size of its own; its width comes from the anchors that the slider moves.
    GameObject& fill = MakeRect(go, "Fill", {0, 0}, {0, 0});
    auto* slider = go.AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = fill.GetComponent<RectTransform>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The track starts at -200 and is 400 wide, so -96 is 104 along it, which is 2.6 on the 0 to
    // 10 range and rounds to 3. The fill shows the rounded 0.3, not 0.26.
    Input::InjectTouch(0, At({-200 + 40 * 2.6f, 0}), TouchPhase::Began);  // 26% along
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.3f);
    Input::InjectTouch(0, At({900, 0}), TouchPhase::Moved);  // far past the end
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    Input::InjectTouch(0, At({900, 0}), TouchPhase::Ended);
    runner.RunFrames(1);
    // Two entries only: lifting the finger where it already was does not notify again.
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));

    slider->SetValue(std::nanf(""));  // garbage from code lands on the minimum
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    slider->SetValueWithoutNotify(5);
    // The third entry came from SetValue going from 10 to 0; SetValueWithoutNotify added none.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsTick) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Box", {0, 0}, {80, 80});
    go.AddComponent<Image>();
    GameObject& tick = MakeRect(go, "Tick", {0, 0}, {60, 60});
    auto* tickImage = tick.AddComponent<Image>();
    // The tick lies over the middle of the box, where the taps land, so it must not be a target
    // itself.
    tickImage->raycastTarget = false;
    auto* toggle = go.AddComponent<Toggle>();
    toggle->graphic = tickImage;
    // Gives a known starting state, so that the first tap turns the toggle on.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(At({0, 0}));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(tickImage->Enabled());
    Tap(At({0, 0}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(tickImage->Enabled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Review", {0, 0}, {400, 60});
    go.AddComponent<Image>();
    GameObject& label = MakeRect(go, "Text", {0, 0}, {380, 50});
    auto* shown = label.AddComponent<Text>();
    shown->raycastTarget = false;
    GameObject& hint = MakeRect(go, "Placeholder", {0, 0}, {380, 50});
    auto* placeholder = hint.AddComponent<Text>();
    placeholder->raycastTarget = false;
    auto* field = go.AddComponent<InputField>();
    field->textComponent = shown;
    field->placeholder = placeholder;
    // Counted in characters, not bytes, as the two-byte letter below shows.
    field->characterLimit = 6;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    Input::InjectText("ignored");  // not focused yet
    runner.RunFrames(1);
    EXPECT_EQ(field->GetText(), "");
    Tap(At({0, 0}));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(placeholder->Enabled());
    // The literal is split because a hex escape takes every hex digit that follows, and the "a" of
    // "at" would be read as one.
    Input::InjectText(
        "Gr\xC3\xA9"
        "at");  // five characters, one of two bytes
    runner.RunFrames(1);
    EXPECT_EQ(field->GetText(),
              "Gr\xC3\xA9"
              "at");
    // Five characters are in, so one mark fits and two are dropped. The result is seven bytes
    // long, which a limit on bytes would not have allowed.
    Input::InjectText("!!!");  // the limit keeps six characters
    runner.RunFrames(1);
    EXPECT_EQ(field->GetText(),
              "Gr\xC3\xA9"
              "at!");
    // The key goes up and a frame runs between presses, so that four separate ones are seen. They
    // remove "!", "t", "a" and the accented letter.
    for (int i = 0; i < 4; ++i) {
        Input::InjectKey(KeyCode::Backspace, true);
        runner.RunFrames(1);
        Input::InjectKey(KeyCode::Backspace, false);
        runner.RunFrames(1);
    }
    EXPECT_EQ(field->GetText(), "Gr");  // the accented letter went whole
    Tap(At({0, 300}));                  // elsewhere
    EXPECT_FALSE(field->IsFocused());
    // Editing ends once, when focus is lost, and reports the final text.
    EXPECT_EQ(ends, (std::vector<std::string>{"Gr"}));
    EXPECT_EQ(shown->GetText(), "Gr");
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
    // The last typed change was "Gr", so this empty entry can only come from SetText, which
    // notifies as typing does.
    EXPECT_EQ(changes.back(), "");
}

}  // namespace
}  // namespace Rz::Test
