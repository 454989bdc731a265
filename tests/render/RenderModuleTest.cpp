/*
 * Drives the render module without a graphics device: a null backend stands behind it, a headless
 * runner advances the engine, and the tests inspect the batches and triangles of the last frame.
 * The fixture adds the module before any camera or mesh is created, and small helpers place those
 * objects. Changes to the scene show up in the frame data only after the runner has run a frame,
 * whereas camera projection can be queried at once.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraFollow.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"

namespace Rz::Test {
namespace {

class RenderTest : public ::testing::Test {
  protected:
    RenderTest() {
        // The engine owns the module; render is only a pointer into it and is valid as long as the
        // engine member.
        render = &engine.AddModule(std::make_unique<RenderModule>(std::make_unique<NullBackend>()));
    }
    // The default tag is what makes Camera::Main() prefer this camera.
    Camera& MakeCamera(Vec3 pos, Vec3 euler, const std::string& tag = "MainCamera") {
        GameObject& go = GameObject::Create("Camera");
        go.SetTag(tag);
        go.GetTransform().SetPosition(pos);
        go.GetTransform().SetEulerAngles(euler);
        return *go.AddComponent<Camera>();
    }
    MeshRenderer& MakeMesh(Vec3 pos, MeshKind kind = MeshKind::Box, Color c = {1, 0, 0, 1}) {
        GameObject& go = GameObject::Create("Mesh");
        go.GetTransform().SetPosition(pos);
        auto* r = go.AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = c;
        return *r;
    }
    const FrameData& Frame() { return render->LastFrame(); }

    // Declared before the runner, which refers to it, so it is built first and destroyed last.
    Engine engine;
    HeadlessRunner runner{engine};
    RenderModule* render;
};

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::Main(), &other);
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), &main);
    // A disabled camera is passed over even with the tag, and the search falls back to the
    // untagged one.
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
}

TEST_F(RenderTest, ScreenPointsFollowTheCameraAxes) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});  // looking along +z
    // A point straight ahead lands in the middle of a 1280 by 720 screen. Its z is the distance
    // along the view, 0 - (-10) = 10, and turns negative behind the camera.
    Vec3 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    Vec3 right = cam.WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(right.x, 640);  // the camera's right (+x) is the screen's right
    EXPECT_GT(right.y, 360);  // origin at the bottom left
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0);  // behind

    Camera::Ray ray = cam.ScreenPointToRay({640, 360});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4);
    // A ray through a projected point passes through that point.
    Vec3 p{2, -1, 5};
    Vec3 s = cam.WorldToScreenPoint(p);
    Camera::Ray r = cam.ScreenPointToRay({s.x, s.y});
    // The dot product gives how far along the ray p lies, so GetPoint returns the ray's nearest
    // point to p. A distance of 0 means projection and ray are inverse to each other.
    Vec3 closest = r.GetPoint(glm::dot(p - r.origin, r.direction));
    EXPECT_NEAR(Math::Distance(closest, p), 0, 1e-3);
}

TEST_F(RenderTest, IdenticalMeshesShareOneInstancedBatch) {
    MakeCamera({0, 20, -40}, {25, 0, 0});
    // A 10 by 10 grid with x from -5 to 4 and z from 0 to 9, inside the view of the tilted camera,
    // so culling removes none of them.
    for (int i = 0; i < 100; ++i)
        MakeMesh({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
    MakeMesh({0, 0, 0}, MeshKind::Sphere);
    MakeMesh({0, 0, 0}, MeshKind::Box, {1, 1, 1, 0.5f});  // blended: its own batch
    MeshRenderer& hidden = MakeMesh({1, 0, 0});
    hidden.SetEnabled(false);
    runner.RunFrames(1);
    const FrameData& f = Frame();
    // The 100 red boxes, the sphere and the half-transparent box make three batches, with the
    // blended one last. The disabled box adds nothing, hence 100 + 1 + 1 = 102 instances.
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[0].mesh, MeshKind::Box);
    EXPECT_EQ(f.batches[0].instances.size(), 100u);
    EXPECT_FALSE(f.batches[0].transparent);
    EXPECT_EQ(f.batches[1].mesh, MeshKind::Sphere);
    EXPECT_TRUE(f.batches[2].transparent);
    EXPECT_EQ(f.InstanceCount(), 102);
}

TEST_F(RenderTest, UnknownMaterialIsLoggedOnceAndDrawnLit) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer& r = MakeMesh({0, 0, 0});
    r.material = "Chrome";
    LogCapture log;
    runner.RunFrames(3);
    // Three frames draw the mesh, yet the message comes once, so a bad name doesn't flood the log.
    EXPECT_EQ(log.Count("unknown material 'Chrome'"), 1);
    EXPECT_FALSE(Frame().batches.at(0).unlit);
    r.material = "Unlit";
    runner.RunFrames(1);
    EXPECT_TRUE(Frame().batches.at(0).unlit);
}

struct VisibilityProbe : Behaviour {
    RZ_COMPONENT(VisibilityProbe)
    int calls = 0;
    void OnBecameVisible() override { ++calls; }
};

// With frames and without (a headless run that builds none): the same visibility events.
class RenderVisibility : public RenderTest, public ::testing::WithParamInterface<bool> {};

// The event fires on the change from unseen to seen, not per visible frame. The same steps run
// with frame building on and off, since game logic that relies on the event must behave alike in
// both.
TEST_P(RenderVisibility, BecameVisibleFiresOnEnteringTheViewAlsoHeadless) {
    const bool frames = GetParam();
    render->SetBuildFrames(frames);
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer& r = MakeMesh({0, 0, -30});  // behind the camera
    auto* probe = r.GetGameObject().AddComponent<VisibilityProbe>();
    runner.RunFrames(2);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_FALSE(r.IsVisible());
    EXPECT_EQ(Frame().InstanceCount(), 0);  // culled
    r.GetTransform().SetPosition({0, 0, 5});
    // Three visible frames, but only the first of them raises the event.
    runner.RunFrames(3);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(r.IsVisible());
    EXPECT_EQ(Frame().InstanceCount(), frames ? 1 : 0);
    // One frame out of view is enough to arm the event again; leaving adds no call, and the return
    // makes it 2.
    r.GetTransform().SetPosition({500, 0, 5});  // far off to the side
    runner.RunFrames(1);
    r.GetTransform().SetPosition({0, 0, 5});
    runner.RunFrames(1);
    EXPECT_EQ(probe->calls, 2);
    // 2 + 3 + 1 + 1 = 7: frames are counted even when their data isn't built.
    EXPECT_EQ(render->FramesRendered(), 7);
}

INSTANTIATE_TEST_SUITE_P(FramesBuiltOrNot, RenderVisibility, ::testing::Bool());

TEST_F(RenderTest, LineRingInLocalSpaceFollowsItsObject) {
    MakeCamera({0, 10, -10}, {45, 0, 0});
    GameObject& holder = GameObject::Create("Ring");
    holder.GetTransform().SetPosition({3, 0, 0});
    auto* line = holder.AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetWidth(0.2f, 0.2f);
    std::vector<Vec3> pts;
    // 361 points, with the last on top of the first, close the ring by hand and give 360 segments
    // of six vertices each.
    for (int i = 0; i <= 360; ++i)
        pts.push_back({std::sin(i * Math::Deg2Rad) * 2, 0, std::cos(i * Math::Deg2Rad) * 2});
    line->SetPositions(pts);
    runner.RunFrames(1);
    const auto& tris = Frame().worldTriangles;
    EXPECT_EQ(tris.size(), 360u * 6);  // 360 segments of two triangles
    Vec3 sum{0};
    for (auto& v : tris)
        sum += v.position;
    // The points are centred on the origin, so a mean x near 3 can only come from the holder's
    // position.
    Vec3 centre = sum / static_cast<float>(tris.size());
    EXPECT_NEAR(centre.x, 3, 0.05f);
    // A width of 0.2 puts the edges at most 0.1 from the radius of 2, within the 0.15 tolerance.
    for (auto& v : tris)
        EXPECT_NEAR(glm::length(Vec2(v.position.x - 3, v.position.z)), 2, 0.15f);
    line->loop = true;
    // Four points give three segments, and loop adds one from the last back to the first: 4 * 6 =
    // 24 vertices.
    line->SetPositionCount(4);  // truncates
    runner.RunFrames(1);
    EXPECT_EQ(Frame().worldTriangles.size(), 4u * 6);
}

TEST_F(RenderTest, ParticlesEmitPlayStopAndExpire) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject& go = GameObject::Create("Confetti");
    auto* ps = go.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());  // playOnAwake
    // Without this, continuous emission would add to the 12 particles counted below.
    ps->Stop();
    ps->startLifetime = 0.5f;
    ps->Emit(12);
    EXPECT_EQ(ps->ParticleCount(), 12);
    runner.RunFrames(1);
    EXPECT_EQ(Frame().worldTriangles.size(), 12u * 6);
    runner.RunSeconds(0.6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->emissionRate = 30;
    ps->Play();
    runner.RunSeconds(0.2);
    // 30 per second for 0.2 s is 6, and none of them has reached the 0.5 s lifetime yet.
    EXPECT_NEAR(ps->ParticleCount(), 6, 1);
    ps->maxParticles = 5;
    ps->Emit(100);
    // The cap of 5 is set while about 6 particles are alive. It blocks new ones but doesn't remove
    // those, so the bound is 7, the most the previous check allows.
    EXPECT_LE(ps->ParticleCount(), 7);
    ps->maxParticles = 50;
    ps->emissionRate = 1e12f;  // a typo in data: capped, not looped over
    runner.RunFrames(1);
    EXPECT_LE(ps->ParticleCount(), 50);
    ps->startSize += 0.1f;  // games raise it at run time
    // 0.4 after adding 0.1 means the default size is 0.3.
    EXPECT_FLOAT_EQ(ps->startSize, 0.4f);
}

TEST_F(RenderTest, FollowCameraEasesBehindItsTargetAndLooksAtIt) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    GameObject& player = GameObject::Create("Player");
    player.GetTransform().SetPosition({10, 0, 0});
    auto* follow = cam.GetGameObject().AddComponent<CameraFollow>();
    follow->target = &player.GetTransform();
    follow->offset = {0, 5, -8};
    follow->smoothTime = 0.5f;
    runner.RunFrames(1);
    Vec3 early = cam.GetTransform().Position();
    EXPECT_GT(early.x, 0.1f);
    EXPECT_LT(early.x, 5.f);  // eased, not snapped
    runner.RunSeconds(3);
    // The resting place is target plus offset: (10, 0, 0) + (0, 5, -8).
    EXPECT_NEAR(Math::Distance(cam.GetTransform().Position(), {10, 5, -8}), 0, 0.01f);
    // The camera aims one unit above the target's origin, so that point sits in the middle of the
    // screen.
    Vec3 s = cam.WorldToScreenPoint(Vec3{10, 1, 0});
    EXPECT_NEAR(s.x, 640, 0.5f);
    EXPECT_NEAR(s.y, 360, 0.5f);
    // With the heading, the offset turns behind a target facing +x.
    follow->followYaw = true;
    player.GetTransform().SetEulerAngles({0, 90, 0});
    follow->Snap();
    // A yaw of 90 degrees turns the offset (0, 5, -8) into (-8, 5, 0), so x is 10 - 8 = 2. Snap
    // skips the easing and takes effect without running a frame.
    EXPECT_NEAR(Math::Distance(cam.GetTransform().Position(), {2, 5, 0}), 0, 0.01f);
}

TEST_F(RenderTest, ScreenshotWithoutPixelsIsLoggedNotWritten) {
    LogCapture log;
    // Tried both before any frame and after one: the null backend has no pixels in either state,
    // and the call returns false instead of writing a file.
    EXPECT_FALSE(render->SaveScreenshot("/tmp/never.png"));
    runner.RunFrames(1);
    EXPECT_FALSE(render->SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("no pixels"));
}

}  // namespace
}  // namespace Rz::Test
