/*
 * Drives authored physics through the engine and checks it by where bodies come to rest and where
 * rays land. One test writes a scene to a temporary folder, loads it by name and lets it run;
 * another clones an object and drives the two copies apart. The last casts a ray with no length
 * limit thousands of units from the origin, where float rounding is coarser.
 */
#include <filesystem>
#include <fstream>

#include "platform/engine/SceneManager.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/serialize/SceneFiles.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(PhysicsTest, SceneFilesAuthorBodiesAndColliders) {
    RegisterPhysicsComponents();
    const auto dir = std::filesystem::temp_directory_path() / "rerizor_physics_scene";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the file is flushed before
    // LoadScene reads it.
    std::ofstream(dir / "Drop.json") << R"({ "objects": [
      { "id": 1, "name": "Ground", "layer": 13, "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
      { "id": 2, "name": "Ball", "position": [0, 4, 0],
        "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } },
                        { "type": "Rigidbody", "fields": { "mass": 3, "drag": 0.1 } } ] },
      { "id": 3, "name": "Zone", "position": [5, 0, 0],
        "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true,
                          "center": [0, 1, 0], "size": [2, 2, 2] } } ] } ] })";
    SceneManager::SetSource(std::make_shared<SceneFiles>(dir.string()));
    ASSERT_TRUE(SceneManager::LoadScene("Drop"));
    runner.RunSeconds(2);
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    // The ground's centre is at -0.5 and it is 1 high, so its top is at 0 and a ball of radius 0.5
    // rests at 0.5.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->Mass(), 3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    // Centre 0 plus offset 1 plus half of height 2 gives 2. The ground also lies under x = 5 with
    // its top at 0, so 2 shows that the trigger was hit first.
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);  // the zone's box sits on its centre offset
    EXPECT_TRUE(hit.collider->IsTrigger());
    std::filesystem::remove_all(dir);
}

TEST_F(PhysicsTest, InstantiatedCopiesGetTheirOwnBodies) {
    MakeGround();
    GameObject& original = MakeBox("Crate", {0, 3, 0}, {1, 1, 1}, 2);
    original.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& copy = Instantiate(original, {4, 3, 0}, Quat(1, 0, 0, 0));
    // Only the copy is freed to fall. If both objects drove one body, this would drop the original
    // too, and its height of 3 below would not hold.
    copy.GetComponent<Rigidbody>()->SetIsKinematic(false);
    runner.RunSeconds(2);
    EXPECT_NEAR(original.GetTransform().Position().y, 3, 1e-4f);
    EXPECT_NEAR(copy.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(copy.GetComponent<Rigidbody>()->Mass(), 2);
}

TEST_F(PhysicsTest, EndlessRayIsPreciseFarFromTheOrigin) {
    MakeBox("Ground", {3000, 40, -2000}, {50, 1, 50});  // top at 40.5
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3001, 90, -2001}, {0, -1, 0}, INFINITY, hit));
    EXPECT_NEAR(hit.point.y, 40.5f, 1e-3f);
}

}  // namespace
}  // namespace Rz::Test
