/*
 * Checks UI layout and drawing by way of screen rects and the vertices of the last frame. Layout
 * tests set the backend's size and read ScreenRect directly, with no frame in between; drawing
 * tests must run a frame before they look at vertices. A plain image or a glyph takes four
 * vertices, so counts and offsets are multiples of 4, and their order is the drawing order. Screen
 * coordinates start at the bottom left and y grows upwards. The last two tests feed in broken
 * text, rects and numbers.
 */
#include "UiTestSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/NullBackend.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Rz::Test {
namespace {

// The cast is unchecked and the module pointer is used as it comes, so call this only while a
// render module runs on a NullBackend.
NullBackend& Backend() {
    return static_cast<NullBackend&>(RenderModule::Find()->Backend());
}

// Starts inside out, so the first vertex replaces both corners. With no vertices it stays that
// way, with min above max.
struct Box {
    Vec2 min{1e9f}, max{-1e9f};
};
// Covers the vertices from first up to but not including last. The end is clamped to the frame's
// count, so the default takes in everything.
Box Bounds(const FrameData& f, size_t first = 0, size_t last = SIZE_MAX) {
    Box b;
    for (size_t i = first; i < std::min(last, f.uiVertices.size()); ++i) {
        b.min = glm::min(b.min, f.uiVertices[i].position);
        b.max = glm::max(b.max, f.uiVertices[i].position);
    }
    return b;
}

TEST_F(UiTest, CanvasScalesWithTheScreenMatchingHalfWayInLogSpace) {
    GameObject& go = MakeCanvas();
    auto* canvas = go.GetComponent<Canvas>();
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1280, 720, 1.f}, {1920, 1080, 1.5f}, {2560, 720, std::sqrt(2.f)}, {640, 360, 0.5f}};
    // The factors against 1280x720 are averaged as logarithms. For 2560x720 they are 2 and 1,
    // which gives sqrt(2 * 1) = 1.414, where a plain mean would give 1.5. When both factors agree,
    // as for 1920x1080, the result is that factor.
    for (auto& c : cases) {
        Backend().SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(UiTest, AnchorsPivotOffsetsAndNestingGiveScreenRects) {
    Backend().SetSize(1920, 1080);  // scale 1.5
    GameObject& canvas = MakeCanvas();
    // A top bar stretched across the top, 100 units tall, inset 10 at the sides.
    GameObject& bar = MakeRect(canvas, "Bar", {0, 0}, {0, 0});
    auto* rt = bar.GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    // With stretched anchors the size is added to the anchored span: 1280 - 20 = 1260 units, or
    // 1890 pixels, from 15 to 1905. In y both anchors are at the top, so 100 is the height itself:
    // 150 pixels, from 1080 down to 930.
    rt->sizeDelta = {-20, 100};
    UiRect r = rt->ScreenRect();
    EXPECT_NEAR(r.min.x, 15, 1e-3);
    EXPECT_NEAR(r.max.x, 1905, 1e-3);
    EXPECT_NEAR(r.max.y, 1080, 1e-3);
    EXPECT_NEAR(r.min.y, 930, 1e-3);
    // A child anchored at the bar's bottom-right corner, pivot at its own bottom-right.
    GameObject& label = MakeRect(bar, "Label", {-5, 5}, {200, 40});
    auto* lt = label.GetComponent<RectTransform>();
    lt->SetAnchors({1, 0}, {1, 0});
    lt->pivot = {1, 0};
    UiRect l = lt->ScreenRect();
    // Offsets are in canvas units: 5 units at scale 1.5 are 7.5 pixels in from the bar's corner.
    EXPECT_NEAR(l.max.x, 1905 - 7.5f, 1e-3);
    EXPECT_NEAR(l.min.y, 930 + 7.5f, 1e-3);
    EXPECT_NEAR(l.Size().x, 300, 1e-3);
    // Offsets round-trip: stretch with a margin.
    lt->Stretch({4, 6}, {-8, -10});
    // Stretch sets the offsets from the parent's corners, and they must read back exactly whatever
    // anchors and pivot were there before.
    EXPECT_EQ(lt->OffsetMin(), Vec2(4, 6));
    EXPECT_EQ(lt->OffsetMax(), Vec2(-8, -10));
    UiRect s = lt->ScreenRect();
    // 4 units are 6 pixels in from the bar's left edge at 15, and 10 units are 15 pixels down from
    // its top at 1080.
    EXPECT_NEAR(s.min.x, 15 + 6, 1e-3);
    EXPECT_NEAR(s.max.y, 1080 - 15, 1e-3);
}

TEST_F(UiTest, APortraitScreenUsesThePortraitReferenceAndPlacements) {
    GameObject& go = MakeCanvas();
    auto* canvas = go.GetComponent<Canvas>();
    // 0 matches the width alone: 1080 pixels over 720 units give 1.5, and the height of 2340 plays
    // no part.
    canvas->matchWidthOrHeight = 0;
    canvas->portraitReferenceResolution = {720, 1280};
    // A row at the bottom that becomes a block at the top; a child without a placement of
    // its own follows its parent.
    GameObject& row = MakeRect(go, "Row", {0, 60}, {1200, 100});
    auto* rt = row.GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    // Hangs from the middle of the top edge: 200 units down to its centre, 600 by 300 in size. On
    // 1080x2340 the centre is at 2340 - 300 = 2040 and half the height is 225 pixels, so y runs
    // from 1815 to 2265.
    rt->portrait = RectPlacement{{0.5f, 1}, {0.5f, 1}, {0, -200}, {600, 300}, {0.5f, 0.5f}};
    GameObject& cell = MakeRect(row, "Cell", {0, 0}, {100, 80});
    struct Case {
        int w, h;
        UiRect row, cell;
    } cases[] = {
        {1280, 720, {{40, 10}, {1240, 110}}, {{590, 20}, {690, 100}}},
        {720, 1280, {{60, 930}, {660, 1230}}, {{310, 1040}, {410, 1120}}},
        {1080, 2340, {{90, 1815}, {990, 2265}}, {{465, 1980}, {615, 2100}}},  // 1.5 px a unit
        {1280, 1280, {{40, 10}, {1240, 110}}, {{590, 20}, {690, 100}}},       // square: wide
    };
    // The same objects go through all four sizes, wide to tall and back to square, so the portrait
    // placement must also give way to the original one again.
    for (auto& c : cases) {
        Backend().SetSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiRect r = rt->ScreenRect(), k = cell.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.min.x, c.row.min.x, 1e-3);
        EXPECT_NEAR(r.min.y, c.row.min.y, 1e-3);
        EXPECT_NEAR(r.max.x, c.row.max.x, 1e-3);
        EXPECT_NEAR(r.max.y, c.row.max.y, 1e-3);
        EXPECT_NEAR(k.min.x, c.cell.min.x, 1e-3);
        EXPECT_NEAR(k.min.y, c.cell.min.y, 1e-3);
        EXPECT_NEAR(k.max.y, c.cell.max.y, 1e-3);
    }
}

TEST_F(UiTest, TransformScaleAndRotationApplyAroundThePivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {200, 100});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    UiRect r = panel.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.Size().x, 100, 1e-3);
    // The pivot is the middle of the rect, so halving the scale leaves the centre at 1280 / 2 =
    // 640.
    EXPECT_NEAR(r.Center().x, 640, 1e-3);
    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
    r = panel.GetComponent<RectTransform>()->ScreenRect();
    // ScreenRect is the upright box around the turned panel, so a quarter turn swaps 200 by 100
    // into 100 by 200.
    EXPECT_NEAR(r.Size().x, 100, 1e-3);
    EXPECT_NEAR(r.Size().y, 200, 1e-3);
    // Local position moves it on top of the anchored position (tweens slide panels this way).
    panel.GetTransform().SetLocalEulerAngles({0, 0, 0});
    panel.GetTransform().SetLocalPosition({-170, 0, 0});
    // 640 - 170 = 470: the local position is added to the anchored one and does not replace it.
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->ScreenRect().Center().x, 470, 1e-3);
}

TEST_F(UiTest, FillAmountCutsHorizontalVerticalAndRadial) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Bar", {0, 0}, {400, 40});
    auto* img = go.AddComponent<Image>();
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vec2 min, max;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {440, 340}, {540, 380}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {740, 340}, {840, 380}},
        {Image::FillMethod::Vertical, 0, 0.5f, {440, 340}, {840, 360}},
        {Image::FillMethod::Radial360, 2, 0.25f, {640, 360}, {840, 380}},  // top, clockwise
    };
    // The full bar covers 440 to 840 by 340 to 380. A quarter of its width is 100 pixels, taken
    // from the left for origin 0 and from the right for origin 1. The radial quarter runs
    // clockwise from the top and fills the upper right part, 640 to 840 by 360 to 380.
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        runner.RunFrames(1);
        Box b = Bounds(Frame());
        EXPECT_NEAR(b.min.x, c.min.x, 0.01f) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_NEAR(b.min.y, c.min.y, 0.01f) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_NEAR(b.max.x, c.max.x, 0.01f) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_NEAR(b.max.y, c.max.y, 0.01f) << static_cast<int>(c.method) << "/" << c.origin;
    }
    img->SetFillAmount(7.f);
    // The setter clamps, so 7 reads back as 1.
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.f);
    img->SetFillAmount(0.f);
    runner.RunFrames(1);
    // An empty fill gives no vertices at all, not a quad without area.
    EXPECT_TRUE(Frame().uiVertices.empty());
}

TEST_F(UiTest, DrawOrderFollowsHierarchyAndCanvasGroupAlphaMultiplies) {
    GameObject& canvas = MakeCanvas();
    GameObject& a = MakeRect(canvas, "A", {-300, 0}, {100, 100});
    a.AddComponent<Image>()->color = Color(1, 0, 0, 1);
    GameObject& child = MakeRect(a, "AChild", {0, 0}, {50, 50});
    child.AddComponent<Image>()->color = Color(0, 1, 0, 1);
    GameObject& b = MakeRect(canvas, "B", {300, 0}, {100, 100});
    b.AddComponent<Image>()->color = Color(0, 0, 1, 1);
    // The group sits on A, so it halves the alpha of A and of the child below it; B is a sibling
    // and keeps its own.
    a.AddComponent<CanvasGroup>()->alpha = 0.5f;
    runner.RunFrames(1);
    const FrameData& f = Frame();
    // Three quads in hierarchy order: A at 0, its child at 4, B at 8. A child follows its parent
    // and so covers it, and it comes before the parent's next sibling.
    ASSERT_EQ(f.uiVertices.size(), 12u);
    EXPECT_EQ(f.uiVertices[0].color, PackColor(Color(1, 0, 0, 0.5f)));
    EXPECT_EQ(f.uiVertices[4].color, PackColor(Color(0, 1, 0, 0.5f)));
    EXPECT_EQ(f.uiVertices[8].color, PackColor(Color(0, 0, 1, 1)));
    // Two triangles, or six indices, for each quad.
    EXPECT_EQ(f.uiIndices.size(), 18u);
    b.GetTransform().SetAsFirstSibling();
    runner.RunFrames(1);
    // As first sibling B is now drawn first and its colour moves to the front.
    EXPECT_EQ(Frame().uiVertices[0].color, PackColor(Color(0, 0, 1, 1)));
}

TEST_F(UiTest, TextAlignsWrapsAndColoursRichTags) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Label", {0, 0}, {600, 200});
    auto* text = go.AddComponent<Text>();
    text->text = "Level";
    text->fontSize = 40;
    text->alignment = Text::Alignment::MiddleLeft;
    runner.RunFrames(1);
    Box left = Bounds(Frame());
    // Glyphs do not fill their cells to the edge, so the drawn box may start a few pixels off the
    // rect.
    EXPECT_NEAR(left.min.x, 340, 8);  // rect starts at 340
    EXPECT_EQ(Frame().uiVertices.size(), 5u * 4);
    text->alignment = Text::Alignment::MiddleRight;
    runner.RunFrames(1);
    Box right = Bounds(Frame());
    EXPECT_NEAR(right.max.x, 940, 8);
    // Alignment only shifts the line; its width must not change.
    EXPECT_NEAR(right.max.x - right.min.x, left.max.x - left.min.x, 0.01f);
    // Vertically centred around the rect's middle.
    EXPECT_NEAR((right.min.y + right.max.y) * 0.5f, 360, 8);

    text->text = "get <color=#FF0000>5</color> coins";
    runner.RunFrames(1);
    const FrameData& f = Frame();
    // Three letters, the digit and five letters make nine glyphs. The digit is the fourth, so its
    // vertices begin at 3 * 4.
    ASSERT_EQ(f.uiVertices.size(), 9u * 4);  // tags and spaces draw nothing
    EXPECT_EQ(f.uiVertices[3 * 4].color, PackColor(Color(1, 0, 0, 1)));
    EXPECT_EQ(f.uiVertices[0].color, PackColor(Color(1, 1, 1, 1)));

    // Wrapping breaks between words inside a narrow rect.
    go.GetComponent<RectTransform>()->sizeDelta = {150, 300};
    text->text = "one two three four";
    runner.RunFrames(1);
    Box wrapped = Bounds(Frame());
    EXPECT_LE(wrapped.max.x - wrapped.min.x, 150.f + 1);
    // At font size 40 a single line could not be 80 high, so this shows that the text did wrap and
    // was not just cut off.
    EXPECT_GT(wrapped.max.y - wrapped.min.y, 80.f);
}

TEST_F(UiTest, BestFitShrinksToTheRect) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect(canvas, "Label", {0, 0}, {120, 40});
    auto* text = go.AddComponent<Text>();
    text->text = "Congratulations";
    text->fontSize = 60;
    text->bestFit = true;
    text->minFontSize = 8;
    text->wrap = false;
    runner.RunFrames(1);
    // Fifteen letters in 120 units leave 8 for each. Wrapping is off, so only a smaller size can
    // make them fit, far below the 60 asked for.
    EXPECT_LT(text->AppliedFontSize(), 20.f);
    EXPECT_GE(text->AppliedFontSize(), 8.f);
    Box b = Bounds(Frame());
    EXPECT_LE(b.max.x - b.min.x, 120.f + 6);
}

TEST_F(UiTest, BadTextInputLogsOnceAndFallsBack) {
    GameObject& canvas = MakeCanvas();
    // Made before the first frame, so that it sees the messages that drawing gives.
    LogCapture log;
    // Invalid UTF-8: a lone continuation byte, a truncated sequence and an overlong form.
    GameObject& a = MakeRect(canvas, "Bad", {0, 0}, {600, 100});
    auto* bad = a.AddComponent<Text>();
    // The literals are split because a hex escape takes in every hex digit that follows: "\x80B"
    // would be read as one escape and swallow the letter B.
    bad->text = std::string("A\x80") + "B\xC3" + "\xC0\xAF";
    runner.RunFrames(3);
    // The text is drawn in three frames but reported once; a message for each frame would flood
    // the log.
    EXPECT_EQ(log.Count("not valid UTF-8"), 1);
    // Each of the four bad bytes gives one replacement: 0x80, 0xC3, and both bytes of the overlong
    // form.
    EXPECT_EQ(Frame().uiVertices.size(), 6u * 4);  // A, B and four replacement characters

    // A missing font file: one error, then the default font draws.
    GameObject& b = MakeRect(canvas, "Missing", {0, 200}, {600, 100});
    auto* missing = b.AddComponent<Text>();
    missing->font = "/nonexistent/NoSuchFont.ttf";
    missing->text = "Hi";
    runner.RunFrames(2);
    EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1);
    // The six glyphs from before and the two of "Hi", so the fallback font did draw.
    EXPECT_EQ(Frame().uiVertices.size(), 8u * 4);

    // A zero-size rect: one warning, the text still draws around the pivot; images draw nothing.
    GameObject& c = MakeRect(canvas, "Zero", {0, -200}, {0, 0});
    auto* zero = c.AddComponent<Text>();
    zero->text = "Ok";
    // With both anchors at one point the size is the width itself, so -50 makes a rect of negative
    // width.
    GameObject& d = MakeRect(canvas, "ZeroImage", {0, -200}, {-50, 0});
    d.AddComponent<Image>();
    runner.RunFrames(2);
    EXPECT_EQ(log.Count("zero size"), 1);
    // Only the two glyphs of "Ok" are added; the image gives no vertices.
    EXPECT_EQ(Frame().uiVertices.size(), 10u * 4);
    UiRect zr = c.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(zr.Size(), Vec2(0, 0));
}

TEST_F(UiTest, AbsurdNumbersFromDataNeitherHangNorCrash) {
    GameObject& canvas = MakeCanvas();
    GameObject& a = MakeRect(canvas, "Huge", {0, 0}, {200, 50});
    auto* text = a.AddComponent<Text>();
    text->text = "Fit me";
    // Best fit takes the font size as its upper end, so the search must not walk down from a
    // billion step by step.
    text->fontSize = 1e9f;
    text->bestFit = true;
    text->minFontSize = -5;
    GameObject& b = MakeRect(canvas, "Nan", {0, 0}, {200, 50});
    auto* img = b.AddComponent<Image>();
    img->shape = Image::Shape::RoundedRect;
    img->cornerRadius = std::nanf("");
    // Written straight to the field, so the clamp in SetFillAmount is not involved and drawing
    // meets the NaN itself. Comparisons with NaN are false, which lets it slip through simple
    // range checks.
    img->fillAmount = std::nanf("");
    GameObject& c = MakeRect(canvas, "Odd", {0, 0}, {200, 50});
    auto* odd = c.AddComponent<Text>();
    odd->text = "x";
    // A number that names no alignment, as a data file could hold.
    odd->alignment = static_cast<Text::Alignment>(-7);
    // For the image and the odd label, getting through these frames is the whole check; only the
    // best-fit text is measured afterwards.
    runner.RunFrames(2);
    // The minimum of -5 must not lead to a size of zero or less, and the rect's height of 50
    // limits it from above.
    EXPECT_GT(text->AppliedFontSize(), 0.f);
    EXPECT_LE(text->AppliedFontSize(), 50.f);
}

}  // namespace
}  // namespace Rz::Test
