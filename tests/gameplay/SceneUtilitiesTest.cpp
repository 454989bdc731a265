// The small scene behaviours: camera follow, billboard, clamp, turn-back wall, layer rule,
// box scatter and the spinners.

#include "GameplayTestSupport.h"
#include "gameplay/BoundedObject.h"
#include "gameplay/CustomColliderController.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/LookAtCamera.h"
#include "gameplay/ParticleBoxSpawner.h"
#include "gameplay/RotateCar.h"
#include "gameplay/ignoreCollision.h"
#include "gameplay/rotate.h"

using namespace GameplayTest;

// Drives the small scene components through the fixture's runner and checks the transforms,
// objects and port calls they leave behind. Each case builds its own objects with Make, adds the
// components under test and compares the result with numbers worked out by hand. The camera lookup
// and the layer rule go through GameplayPorts, where the tests install lambdas that capture their
// locals; the lambda has to be in place before the component that calls it starts.
class SceneUtilitiesTest : public GameplayFixture {};

TEST_F(SceneUtilitiesTest, CameraRisesWithTheFollowedScale) {
    Rz::GameObject& tornado = Make("Tornado");
    tornado.GetTransform().SetPosition({10, 2, -4});
    Rz::GameObject& visual = Make("Visual");
    visual.GetTransform().SetParent(&tornado.GetTransform(), false);
    Rz::GameObject& trigger = Make("Trigger", "Player");
    trigger.GetTransform().SetParent(&visual.GetTransform(), false);
    Rz::GameObject& rig = Make("Rig");
    auto* follow = rig.AddComponent<DynamicCameraFollow>();
    follow->offset = {0, 30, -36};
    runner.RunFrames(1);
    // Nothing assigns player in this test: the follower finds Visual itself, the parent of the
    // object tagged Player and the one whose scale matters.
    EXPECT_EQ(follow->player.Get(), &visual);
    visual.GetTransform().SetLocalScale(Rz::Vec3{0.67f});
    follow->UpdateOffset();
    Rz::Vec3 p = rig.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    // Base height 2, offset 30 and 1.5 times the scale 0.67 give 33.005. Z has no scale term: -4 -
    // 36 = -40.
    EXPECT_NEAR(p.y, 2 + 30 + 0.67f * 1.5f, 1e-4);
    EXPECT_NEAR(p.z, -40, 1e-4);
    Rz::Destroy(visual);
    runner.RunFrames(1);
    follow->UpdateOffset();  // nothing to follow: stays
    EXPECT_EQ(rig.GetTransform().Position(), p);
}

TEST_F(SceneUtilitiesTest, BillboardLeansAwayFromTheCameraAndGoesAfterTwoSeconds) {
    Rz::GameObject& cam = Make("Cam");
    cam.GetTransform().SetPosition({0, 10, -10});
    GameplayPorts::Get().MainCamera = [&] { return &cam; };
    Rz::GameObject& icon = Make("Icon");
    icon.GetTransform().SetPosition({4, 2, 0});
    icon.AddComponent<LookAtCamera>();
    runner.RunFrames(1);
    Rz::Vec3 up = icon.GetTransform().Up();
    // Icon minus camera is (4, -8, 10). Without z that is (4, -8, 0), of length sqrt(16 + 64) =
    // sqrt(80), and the up axis is this direction at length one.
    EXPECT_NEAR(up.x, 4 / std::sqrt(80.f), 1e-4);
    EXPECT_NEAR(up.y, -8 / std::sqrt(80.f), 1e-4);
    EXPECT_NEAR(up.z, 0, 1e-4);
    runner.RunSeconds(1.9);
    EXPECT_NE(Rz::GameObject::Find("Icon"), nullptr);
    runner.RunSeconds(0.2);
    EXPECT_EQ(Rz::GameObject::Find("Icon"), nullptr);
}

TEST_F(SceneUtilitiesTest, ClampWallLayersAndSpinners) {
    Rz::GameObject& o = Make("Bounded");
    o.AddComponent<BoundedObject>();
    o.GetTransform().SetPosition({9, 7, -12});
    runner.RunFrames(1);
    // X 9 and z -12 are pulled to the nearest limit, 5 and -5, while y keeps its 7.
    EXPECT_EQ(o.GetTransform().Position(), (Rz::Vec3{5, 7, -5}));

    Rz::GameObject& wall = Make("Wall");
    auto* w = wall.AddComponent<CustomColliderController>();
    Rz::GameObject& player = Make("P", "Player");
    w->CollisionWith(player);
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 180.f, 1e-3);
    w->CollisionWith(Make("Other"));

    std::vector<std::tuple<int, int, bool>> ignored;
    GameplayPorts::Get().IgnoreLayerCollision = [&](int a, int b, bool on) {
        ignored.emplace_back(a, b, on);
    };
    Make("Rules").AddComponent<ignoreCollision>();
    // No frame runs between adding the component and this check, so the rule is set while the
    // component is being added.
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0], std::make_tuple(13, 14, true));

    Rz::GameObject& blades = Make("Blades");
    blades.AddComponent<rotate>()->rotationSpeed = 3;
    Rz::GameObject& car = Make("ShowCar");
    car.AddComponent<RotateCar>()->rotateSpeed = 2;
    runner.RunFrames(10);  // a fixed angle a frame, whatever the frame time
    EXPECT_NEAR(blades.GetTransform().EulerAngles().z, 30.f, 1e-2);
    EXPECT_NEAR(car.GetTransform().EulerAngles().y, 20.f, 1e-2);
}

TEST_F(SceneUtilitiesTest, BoxesAreScatteredInsideTheDisc) {
    Rz::GameObject& box = Make("Box");
    box.GetTransform().SetPosition({500, 0, 500});  // the template stays out of the disc
    Rz::GameObject& spawner = Make("Spawner");
    auto* s = spawner.AddComponent<ParticleBoxSpawner>();
    s->boxPrefab = &box;
    s->spawnCenter = {20, 1, -30};
    s->boxCount = 25;
    runner.RunFrames(1);
    // Three more on top of the 25 placed at the start, hence 28 copies below.
    s->SpawnBoxes(3);
    int copies = 0;
    for (auto* go : Rz::GameObject::FindGameObjectsWithTag("Untagged")) {
        // Copies share the template's name prefix, so the template itself is left out by address.
        if (go->Name().rfind("Box", 0) != 0 || go == &box) continue;
        ++copies;
        Rz::Vec3 p = go->GetTransform().Position();
        // The disc has radius 10 around x 20, z -30; the small margin absorbs float rounding.
        EXPECT_LE(glm::length(Rz::Vec2{p.x - 20, p.z + 30}), 10.f + 1e-4f);
        EXPECT_EQ(p.y, 1.f);
        EXPECT_EQ(go->GetTransform().Rotation(), (Rz::Quat{1, 0, 0, 0}));
    }
    EXPECT_EQ(copies, 28);
}
