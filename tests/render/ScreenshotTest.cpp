// Renders a small scene with the OpenGL backend in SDL's offscreen driver (no X server) and
// checks pixels of the PNG it writes. Skips where no GL context can be made.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Rz::Test {
namespace {

// Two end-to-end tests build a scene from game objects, step it through the headless runner, save
// the frame as a PNG and read it back to judge its pixels. World points go through the camera's
// WorldToScreenPoint and UI rectangles through ScreenRect; Load decodes the file and At turns such
// a screen point into a colour. The window, the engine with its runner and the windowed modules
// are set up before any object is created, and frames run before each capture.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    // y from the bottom, as screen points are.
    Color At(int x, int y) const {
        // Decoded rows run from the top, so y is mirrored: in a 720 high image y = 700 reads row
        // 19. x must lie in 0 to w - 1 and y in 0 to h - 1, as the index is not checked.
        int row = h - 1 - y;
        const unsigned char* p = &data[static_cast<size_t>((row * w + x) * 4)];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
    }
};

// The last argument asks stb for four channels whatever the file holds, which is why At can step
// by 4; n only receives the file's own channel count. The pixels are copied so that stb's buffer
// can be freed here, and a second call with the same Pixels replaces the earlier image.
bool Load(const std::string& path, Pixels& out) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!d) return false;
    out.data.assign(d, d + static_cast<size_t>(out.w * out.h * 4));
    stbi_image_free(d);
    return true;
}

TEST(Screenshot, LitBoxLineRingAndLabel) {
    // A driver already chosen in the environment wins. SDL picks its driver when video starts, so
    // the variable has to be set before Open.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Declared before the engine and the runner, so it is destroyed after both of them.
    Window window;
    if (!window.Open({1280, 720, "test", false, false, true})) GTEST_SKIP() << "no GL context";
    Engine engine;
    HeadlessRunner runner(engine);
    if (!InstallWindowedModules(engine, window)) GTEST_SKIP() << "no GL backend";

    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 4, -7});
    camGo.GetTransform().SetEulerAngles({28, 0, 0});
    auto* cam = camGo.AddComponent<Camera>();
    cam->backgroundColor = Color::FromHex("#bfe6ff");

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 35, 0});
    auto* light = sun.AddComponent<Light>();
    // Fog takes the background colour, so distant ground fades into the sky instead of ending in a
    // hard edge.
    light->fogColor = cam->backgroundColor;
    light->fogDensity = 0.02f;

    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetLocalScale({40, 1, 40});
    auto* g = ground.AddComponent<MeshRenderer>();
    g->mesh = MeshKind::Plane;
    g->color = Color::FromHex("#7cc35a");

    GameObject& box = GameObject::Create("Box");
    // Half of the 1.2 height is 0.6, so the box rests on the ground at y = 0 and its top is at
    // 1.2.
    box.GetTransform().SetPosition({0, 0.6f, 0});
    box.GetTransform().SetEulerAngles({0, 35, 0});
    box.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    auto* b = box.AddComponent<MeshRenderer>();
    b->color = Color::FromHex("#c8503c");

    GameObject& ring = GameObject::Create("Ring");
    ring.GetTransform().SetPosition({0, 0.03f, 0});
    auto* line = ring.AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetWidth(0.12f, 0.12f);
    line->color = Color::FromHex("#ffd23c");
    std::vector<Vec3> pts;
    // One degree per step with both ends included gives 361 points, and the last repeats the
    // first, so the circle closes without the loop flag. At i = 90 the local point is (2.2, 0, 0),
    // which the ring's height turns into the (2.2, 0.03, 0) probed later.
    for (int i = 0; i <= 360; ++i)
        pts.push_back({std::sin(i * Math::Deg2Rad) * 2.2f, 0, std::cos(i * Math::Deg2Rad) * 2.2f});
    line->SetPositions(pts);

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& plate = GameObject::Create("Plate");
    plate.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto* prt = plate.AddComponent<RectTransform>();
    prt->SetAnchors({0.5f, 1}, {0.5f, 1});
    prt->pivot = {0.5f, 1};
    prt->anchoredPosition = {0, -24};
    prt->sizeDelta = {360, 84};
    auto* pimg = plate.AddComponent<Image>();
    pimg->shape = Image::Shape::RoundedRect;
    pimg->cornerRadius = 24;
    pimg->color = Color(0.08f, 0.1f, 0.16f, 0.55f);
    GameObject& label = GameObject::Create("Clock");
    label.GetTransform().SetParent(&plate.GetTransform(), false);
    label.AddComponent<RectTransform>()->Stretch();
    auto* text = label.AddComponent<Text>();
    text->text = "01:45";
    text->bold = true;
    text->fontSize = 56;
    text->outlineWidth = 3;

    runner.RunFrames(3);
    auto path = (std::filesystem::temp_directory_path() / "rz_screenshot_test.png").string();
    // The file name is fixed, so an older image may already be there. Stopping on a failed save
    // keeps Load from judging that one instead.
    ASSERT_TRUE(RenderModule::Find()->SaveScreenshot(path));
    Pixels px;
    ASSERT_TRUE(Load(path, px));
    // The projected points and rectangles are meant for a 1280 by 720 screen, so the probes below
    // hit the right pixels only if the image has that size.
    ASSERT_EQ(px.w, 1280);
    ASSERT_EQ(px.h, 720);

    // The box: red, and its faces lit differently by the sun.
    Vec3 top = cam->WorldToScreenPoint({0, 1.19f, 0});
    // TransformPoint starts in the box's local space, where half a unit reaches a face. The offset
    // is scaled by 1.2 to 0.6 and turned by 35 degrees, so the probe follows the box if it is
    // moved.
    Vec3 side = cam->WorldToScreenPoint(box.GetTransform().TransformPoint({0, 0, -0.5f}));
    Vec3 other = cam->WorldToScreenPoint(box.GetTransform().TransformPoint({-0.5f, 0, 0}));
    Color ct = px.At(static_cast<int>(top.x), static_cast<int>(top.y) - 2);
    Color cs = px.At(static_cast<int>(side.x), static_cast<int>(side.y));
    Color co = px.At(static_cast<int>(other.x), static_cast<int>(other.y));
    for (Color c : {ct, cs, co}) {
        // The plain colour has red 0.78 and green 0.31, a gap of 0.47. Leaving fog aside, shading
        // can darken it to about a third before the gap falls to 0.15, while the green ground and
        // the blue sky fail outright.
        EXPECT_GT(c.r, c.g + 0.15f) << c.r << "," << c.g << "," << c.b;
        EXPECT_GT(c.r, c.b + 0.15f) << c.r << "," << c.g << "," << c.b;
    }
    // Without directional light the three reds would be equal and the sum 0. The differences are
    // added, so one clearly different pair is enough.
    EXPECT_GT(std::abs(cs.r - co.r) + std::abs(ct.r - cs.r), 0.08f);

    // The ring: yellow on the ground to the right of the box.
    Vec3 rp = cam->WorldToScreenPoint({2.2f, 0.03f, 0});
    int yellow = 0;
    // A 7 by 7 block absorbs rounding in the projection and soft line edges; 4 of its 49 pixels
    // are enough. The ground's own red is 0.49, well under the 0.75 limit.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            Color c = px.At(static_cast<int>(rp.x) + dx, static_cast<int>(rp.y) + dy);
            if (c.r > 0.75f && c.g > 0.6f && c.b < 0.45f) ++yellow;
        }
    EXPECT_GT(yellow, 3);

    // The label: white glyphs with a dark outline inside the plate's rect.
    UiRect r = prt->ScreenRect();
    int white = 0, dark = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            Color c = px.At(x, y);
            // The sky's red is 0.75, so neither it nor the darker plate over it counts as a glyph.
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
            // With plain alpha blending the plate over the sky has a red of 0.55 * 0.08 + 0.45 *
            // 0.75 = 0.38, far above 0.12, so the plate itself does not count as outline.
            if (c.r < 0.12f && c.g < 0.12f && c.b < 0.15f) ++dark;
        }
    EXPECT_GT(white, 800);
    EXPECT_GT(dark, 200);
    // Outside the plate is the sky.
    Color sky = px.At(20, 700);
    EXPECT_NEAR(sky.b, 1.0f, 0.05f);
}

// A HUD over a small meadow: composed props, a see-through funnel, dust, a stick, bars and a
// panel. Checks the bar fills on screen; the PNG is kept in the temp folder for a look.
class Showcase {
  public:
    // The parent is set before position and scale, so with a parent both are measured in its
    // space, and without one they are world values. alpha is written after the hex colour and so
    // decides the final transparency.
    GameObject& Mesh(const std::string& name, MeshKind kind, Vec3 pos, Vec3 scale, const char* hex,
                     Transform* parent = nullptr, float alpha = 1) {
        GameObject& go = GameObject::Create(name);
        if (parent) go.GetTransform().SetParent(parent, false);
        go.GetTransform().SetLocalPosition(pos);
        go.GetTransform().SetLocalScale(scale);
        auto* r = go.AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = Color::FromHex(hex);
        r->color.a = alpha;
        return go;
    }
    // Where aMin equals aMax, size is the rectangle's own size. Where they differ, the rectangle
    // stretches with its parent and size is added to the parent's: {-8, -8} inside a 300 by 28 bar
    // gives 292 by 20. pivot is the point of the rectangle that pos places.
    GameObject& Rect(Transform& parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos,
                     Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetParent(&parent, false);
        auto* rt = go.AddComponent<RectTransform>();
        rt->SetAnchors(aMin, aMax);
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return go;
    }
    // The text sits on a child stretched over the parent, so a button or plate keeps its image on
    // its own object. The returned reference lets a caller set outline or colour in the same
    // statement.
    Text& Label(Transform& parent, const std::string& text, float size, bool bold,
                Text::Alignment align = Text::Alignment::MiddleCenter) {
        GameObject& go = GameObject::Create("Label");
        go.GetTransform().SetParent(&parent, false);
        go.AddComponent<RectTransform>()->Stretch();
        auto* t = go.AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->bold = bold;
        t->alignment = align;
        // Keeps the caption from taking pointer hits meant for the button beneath it.
        t->raycastTarget = false;
        return *t;
    }
};

TEST(Screenshot, HudOverMeadowShowcase) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window;
    if (!window.Open({1280, 720, "test", false, false, true})) GTEST_SKIP() << "no GL context";
    Engine engine;
    HeadlessRunner runner(engine);
    if (!InstallWindowedModules(engine, window)) GTEST_SKIP() << "no GL backend";
    Showcase s;

    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 9, -13});
    camGo.GetTransform().SetEulerAngles({35, 0, 0});
    auto* cam = camGo.AddComponent<Camera>();
    cam->backgroundColor = Color::FromHex("#bfe6ff");
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 35, 0});
    auto* light = sun.AddComponent<Light>();
    light->fogColor = cam->backgroundColor;
    light->fogDensity = 0.025f;

    s.Mesh("Ground", MeshKind::Plane, {0, 0, 10}, {120, 1, 120}, "#7cc35a");
    for (int i = 0; i < 6; ++i)
        s.Mesh("Patch", MeshKind::Cylinder, {-8.f + i * 3.5f, 0.01f, 6.f + (i % 3) * 4.f},
               {2.5f, 0.02f, 1.8f}, "#6aae4c");
    // A hut: cream walls, red roof, dark door.
    GameObject& hut = GameObject::Create("Hut");
    hut.GetTransform().SetPosition({-4, 0, 3});
    hut.GetTransform().SetEulerAngles({0, 20, 0});
    s.Mesh("Walls", MeshKind::Box, {0, 0.75f, 0}, {2, 1.5f, 2}, "#efe3c8", &hut.GetTransform());
    s.Mesh("Roof", MeshKind::Pyramid, {0, 2.0f, 0}, {2.5f, 1.0f, 2.5f}, "#c8503c",
           &hut.GetTransform());
    // The wall's outer face is at z = -1, so a door centred at -1.01 stands slightly proud of it
    // and stays visible.
    s.Mesh("Door", MeshKind::Box, {0, 0.5f, -1.01f}, {0.5f, 1, 0.05f}, "#4a3628",
           &hut.GetTransform());
    // Fence run.
    for (int i = 0; i < 7; ++i)
        s.Mesh("Post", MeshKind::Box, {2.f + i * 1.2f, 0.4f, 6}, {0.15f, 0.8f, 0.15f}, "#b07a4a");
    // The posts run from x = 2 to 2 + 6 * 1.2 = 9.2, so rails centred at 5.6 and 7.4 long reach
    // from 1.9 to 9.3, just past both end posts.
    for (float y : {0.35f, 0.65f})
        s.Mesh("Rail", MeshKind::Box, {5.6f, y, 6}, {7.4f, 0.08f, 0.06f}, "#b07a4a");
    // A car: rounded body, dark glass, wheels.
    GameObject& car = GameObject::Create("Car");
    car.GetTransform().SetPosition({4, 0, 1});
    car.GetTransform().SetEulerAngles({0, -30, 0});
    s.Mesh("Body", MeshKind::Capsule, {0, 0.5f, 0}, {1.1f, 0.45f, 2.2f}, "#3c78c8",
           &car.GetTransform());
    s.Mesh("Cabin", MeshKind::Box, {0, 0.95f, -0.1f}, {0.9f, 0.4f, 1.0f}, "#2a3140",
           &car.GetTransform());
    for (int i = 0; i < 4; ++i) {
        GameObject& w = s.Mesh("Wheel", MeshKind::Cylinder,
                               {(i % 2 ? 0.55f : -0.55f), 0.3f, (i / 2 ? 0.75f : -0.75f)},
                               {0.55f, 0.2f, 0.55f}, "#202020", &car.GetTransform());
        // The quarter turn lays the cylinder's upright axis across the car, so the 0.2 in its
        // scale becomes the wheel's width.
        w.GetTransform().SetLocalEulerAngles({0, 0, 90});
    }
    // The tornado: stacked see-through cones, wider at the top, with a dust ring and debris.
    for (int i = 0; i < 5; ++i) {
        // Widths go 0.8, 1.35, 1.9, 2.45 and 3.0 from the ground up. The negative height in the
        // scale turns each cone point down, and as 1.1 is more than the 0.9 step, neighbours
        // overlap without a gap.
        float w = 0.8f + i * 0.55f;
        GameObject& c = s.Mesh("Funnel", MeshKind::Cone, {0, 0.6f + i * 0.9f, 4}, {w, -1.1f, w},
                               "#8a8f99", nullptr, 0.45f);
        c.GetTransform().SetEulerAngles({0, i * 23.f, 0});
    }
    GameObject& ring = GameObject::Create("DustRing");
    ring.GetTransform().SetPosition({0, 0.05f, 4});
    auto* line = ring.AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    // The 64 points are 5.625 degrees apart and stop at 354.375, so the flag is needed for the
    // closing segment.
    line->loop = true;
    line->SetWidth(0.15f, 0.15f);
    line->color = Color(0.55f, 0.45f, 0.33f, 0.9f);
    std::vector<Vec3> pts;
    for (int i = 0; i < 64; ++i)
        pts.push_back({std::sin(i * Math::Pi / 32) * 1.6f, 0, std::cos(i * Math::Pi / 32) * 1.6f});
    line->SetPositions(pts);
    GameObject& dust = GameObject::Create("Dust");
    dust.GetTransform().SetPosition({0, 0.5f, 4});
    auto* ps = dust.AddComponent<ParticleSystem>();
    ps->startColor = Color(0.6f, 0.5f, 0.38f, 0.8f);
    ps->startSize = 0.35f;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->emissionRate = 60;
    ps->startSpeed = 2.5f;
    ps->shapeRadius = 1.2f;

    // HUD.
    GameObject& canvasGo = GameObject::Create("Canvas");
    canvasGo.AddComponent<Canvas>();
    Transform& canvas = canvasGo.GetTransform();
    GameObject& clock =
        s.Rect(canvas, "Clock", {0.5f, 1}, {0.5f, 1}, {0, -20}, {220, 72}, {0.5f, 1});
    Text& clockText = s.Label(clock.GetTransform(), "01:45", 52, true);
    clockText.outlineWidth = 3;
    // Growth bar top right, 60% full.
    GameObject& bar = s.Rect(canvas, "GrowthBar", {1, 1}, {1, 1}, {-24, -28}, {300, 28}, {1, 1});
    auto* back = bar.AddComponent<Image>();
    back->shape = Image::Shape::RoundedRect;
    back->cornerRadius = 14;
    back->color = Color(0.1f, 0.12f, 0.18f, 0.6f);
    GameObject& fill = s.Rect(bar.GetTransform(), "Fill", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    auto* fillImg = fill.AddComponent<Image>();
    fillImg->shape = Image::Shape::RoundedRect;
    fillImg->cornerRadius = 10;
    fillImg->color = Color::FromHex("#ffd23c");
    fillImg->SetFillAmount(0.6f);
    GameObject& level = s.Rect(canvas, "Level", {1, 1}, {1, 1}, {-24, -64}, {300, 40}, {1, 1});
    s.Label(level.GetTransform(), "Level: 3", 30, true, Text::Alignment::MiddleRight).outlineWidth =
        2;
    // Objective card top left.
    GameObject& card = s.Rect(canvas, "Objective", {0, 1}, {0, 1}, {24, -20}, {300, 84}, {0, 1});
    auto* cardImg = card.AddComponent<Image>();
    cardImg->shape = Image::Shape::RoundedRect;
    cardImg->cornerRadius = 18;
    cardImg->color = Color(0.1f, 0.12f, 0.18f, 0.6f);
    GameObject& cardText = s.Rect(card.GetTransform(), "Text", {0, 0}, {1, 1}, {0, 0}, {-100, -16});
    // Replaces the zero position passed above. The text area is 300 - 100 = 200 wide, and shifting
    // its centre by 42 puts it at 92 to 292 inside the card, clear of the icon at 20 to 80.
    cardText.GetComponent<RectTransform>()->anchoredPosition = {42, 0};
    s.Label(cardText.GetTransform(), "Huts\n3 / 8", 26, true, Text::Alignment::MiddleLeft);
    GameObject& icon = s.Rect(card.GetTransform(), "Icon", {0, 0.5f}, {0, 0.5f}, {50, 0}, {60, 60});
    auto* iconImg = icon.AddComponent<Image>();
    iconImg->shape = Image::Shape::Circle;
    iconImg->color = Color::FromHex("#c8503c");
    iconImg->fillMethod = Image::FillMethod::Radial360;
    iconImg->fillOrigin = 2;
    // 3 of 8 is 0.375, a sweep of 135 degrees that matches the text beside it.
    iconImg->SetFillAmount(0.375f);
    // Sticks and a boost button.
    for (int i = 0; i < 2; ++i) {
        // i doubles as the horizontal anchor: 0 pins the stick to the left edge and 1 to the
        // right, with the offset pointing inwards both times.
        GameObject& stick = s.Rect(canvas, i ? "TurnStick" : "MoveStick", {float(i), 0},
                                   {float(i), 0}, {i ? -150.f : 150.f, 150}, {170, 170});
        stick.AddComponent<Joystick>()->keys = i ? Joystick::Keys::Arrows : Joystick::Keys::Wasd;
    }
    GameObject& boost = s.Rect(canvas, "Boost", {1, 0}, {1, 0}, {-320, 110}, {110, 110});
    auto* boostImg = boost.AddComponent<Image>();
    boostImg->shape = Image::Shape::Circle;
    boostImg->color = Color::FromHex("#ff8a3c");
    boostImg->borderColor = Color(1, 1, 1, 0.9f);
    boostImg->borderWidth = 5;
    boost.AddComponent<Button>();
    s.Label(boost.GetTransform(), "BOOST", 24, true).outlineWidth = 2;
    // A pause panel: dimmed backdrop, card, title, line, big button.
    GameObject& panel = s.Rect(canvas, "Pause", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>()->color = Color(0, 0, 0, 0.35f);
    GameObject& pc =
        s.Rect(panel.GetTransform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 300});
    auto* pcImg = pc.AddComponent<Image>();
    pcImg->shape = Image::Shape::RoundedRect;
    pcImg->cornerRadius = 28;
    pcImg->color = Color::FromHex("#fdf8ee");
    pcImg->borderColor = Color::FromHex("#e0cfa8");
    pcImg->borderWidth = 4;
    GameObject& title =
        s.Rect(pc.GetTransform(), "Title", {0, 1}, {1, 1}, {0, -30}, {0, 60}, {0.5f, 1});
    Text& titleText = s.Label(title.GetTransform(), "Paused", 44, true);
    titleText.color = Color::FromHex("#2a3140");
    GameObject& body = s.Rect(pc.GetTransform(), "Body", {0, 0.5f}, {1, 0.5f}, {0, 10}, {-40, 40});
    s.Label(body.GetTransform(), "The storm waits for you.", 24, false).color =
        Color::FromHex("#4a5160");
    GameObject& resume =
        s.Rect(pc.GetTransform(), "Resume", {0.5f, 0}, {0.5f, 0}, {0, 30}, {260, 84}, {0.5f, 0});
    auto* rImg = resume.AddComponent<Image>();
    rImg->shape = Image::Shape::RoundedRect;
    rImg->cornerRadius = 42;
    rImg->color = Color::FromHex("#4cb050");
    resume.AddComponent<Button>();
    s.Label(resume.GetTransform(), "Resume", 34, true).outlineWidth = 2;

    // First the game view, then with the pause panel over it.
    panel.SetActive(false);
    runner.RunFrames(40);
    auto path = (std::filesystem::temp_directory_path() / "rz_showcase.png").string();
    ASSERT_TRUE(RenderModule::Find()->SaveScreenshot(path));
    Pixels px;
    ASSERT_TRUE(Load(path, px));
    // The growth bar: yellow up to 60% of its inner width, the dark back plate after that.
    UiRect r = fill.GetComponent<RectTransform>()->ScreenRect();
    int y = static_cast<int>(r.Center().y);
    // At one pixel per canvas unit the fill's rectangle starts at x = 960 and is 292 wide, so its
    // 60% edge is near 1135. The two probes land at 1047 and 1208, well away from that edge on
    // either side.
    Color filled = px.At(static_cast<int>(r.min.x + r.Size().x * 0.3f), y);
    Color empty = px.At(static_cast<int>(r.min.x + r.Size().x * 0.85f), y);
    EXPECT_GT(filled.r, 0.85f);
    EXPECT_GT(filled.g, 0.7f);
    EXPECT_LT(empty.r, 0.6f);
    // The roof (a cone) is lit red, its walls cream.
    Vec3 roof = cam->WorldToScreenPoint(hut.GetTransform().TransformPoint({0, 2.0f, -0.8f}));
    Color roofPx = px.At(static_cast<int>(roof.x), static_cast<int>(roof.y));
    EXPECT_GT(roofPx.r, roofPx.g + 0.2f);

    panel.SetActive(true);
    runner.RunFrames(2);
    auto pausePath = (std::filesystem::temp_directory_path() / "rz_showcase_pause.png").string();
    ASSERT_TRUE(RenderModule::Find()->SaveScreenshot(pausePath));
    ASSERT_TRUE(Load(pausePath, px));
    // The pause card is the cream of its colour, the resume button green.
    Color cardPx = px.At(640 - 200, 360);
    EXPECT_GT(cardPx.r, 0.9f);
    UiRect rr = resume.GetComponent<RectTransform>()->ScreenRect();
    // At half height the rounded end reaches the rectangle's edge, so 20 pixels in is already
    // button, while the centred caption lies further right. The plain colour has green 0.69
    // against red 0.30.
    Color green = px.At(static_cast<int>(rr.min.x + 20), static_cast<int>(rr.Center().y));
    EXPECT_GT(green.g, green.r + 0.2f);
}

}  // namespace
}  // namespace Rz::Test
