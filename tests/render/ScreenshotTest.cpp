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
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Rz::Test {
namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    // y from the bottom, as screen points are.
    Color At(int x, int y) const {
        int row = h - 1 - y;
        const unsigned char* p = &data[static_cast<size_t>((row * w + x) * 4)];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
    }
};

bool Load(const std::string& path, Pixels& out) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!d) return false;
    out.data.assign(d, d + static_cast<size_t>(out.w * out.h * 4));
    stbi_image_free(d);
    return true;
}

TEST(Screenshot, LitBoxLineRingAndLabel) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    light->fogColor = cam->backgroundColor;
    light->fogDensity = 0.02f;

    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetLocalScale({40, 1, 40});
    auto* g = ground.AddComponent<MeshRenderer>();
    g->mesh = MeshKind::Plane;
    g->color = Color::FromHex("#7cc35a");

    GameObject& box = GameObject::Create("Box");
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
    ASSERT_TRUE(RenderModule::Find()->SaveScreenshot(path));
    Pixels px;
    ASSERT_TRUE(Load(path, px));
    ASSERT_EQ(px.w, 1280);
    ASSERT_EQ(px.h, 720);

    // The box: red, and its faces lit differently by the sun.
    Vec3 top = cam->WorldToScreenPoint({0, 1.19f, 0});
    Vec3 side = cam->WorldToScreenPoint(box.GetTransform().TransformPoint({0, 0, -0.5f}));
    Vec3 other = cam->WorldToScreenPoint(box.GetTransform().TransformPoint({-0.5f, 0, 0}));
    Color ct = px.At(static_cast<int>(top.x), static_cast<int>(top.y) - 2);
    Color cs = px.At(static_cast<int>(side.x), static_cast<int>(side.y));
    Color co = px.At(static_cast<int>(other.x), static_cast<int>(other.y));
    for (Color c : {ct, cs, co}) {
        EXPECT_GT(c.r, c.g + 0.15f) << c.r << "," << c.g << "," << c.b;
        EXPECT_GT(c.r, c.b + 0.15f) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_GT(std::abs(cs.r - co.r) + std::abs(ct.r - cs.r), 0.08f);

    // The ring: yellow on the ground to the right of the box.
    Vec3 rp = cam->WorldToScreenPoint({2.2f, 0.03f, 0});
    int yellow = 0;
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
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
            if (c.r < 0.12f && c.g < 0.12f && c.b < 0.15f) ++dark;
        }
    EXPECT_GT(white, 800);
    EXPECT_GT(dark, 200);
    // Outside the plate is the sky.
    Color sky = px.At(20, 700);
    EXPECT_NEAR(sky.b, 1.0f, 0.05f);
}

}  // namespace
}  // namespace Rz::Test
