/*
 * Checks rays, sphere overlaps and terrain sampling against shapes whose surfaces can be worked
 * out by hand. Many of the queries run straight after the scene is built or moved, with no frame
 * in between, so they depend on the queries picking up transform, scale and layer changes
 * themselves. The terrain tests also feed in data of the wrong size, which has to be refused
 * rather than read.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(PhysicsTest, RayFromAboveHitsTheGroundAtItsHeight) {
    GameObject& ground = MakeBox("Ground", {0, 2, 0}, {20, 1, 20});  // top at 2.5
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, -1}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3, 1e-4f);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
    // A collider without a Rigidbody reports a null body, so callers must check before using it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({3, 10, -1}, {0, -1, 0}, 7));  // too short
    EXPECT_FALSE(Physics::Raycast({3, 10, -1}, {0, 1, 0}, 100));
}

// Along the ray the surfaces lie at y = 6 (zone), 1.5 (crate) and 0 (mesh). Each query masks out
// what was hit before, so the next surface down must answer.
TEST_F(PhysicsTest, RayHitsTheNearestOfTriggersBodiesAndMeshesInTheMask) {
    GameObject& terrain = GameObject::Create("Terrain");
    auto* mesh = terrain.AddComponent<MeshCollider>();
    // Two triangles form a flat square, wound so that their normals point up, towards the ray. The
    // ray at x = z = 0 meets the diagonal that both triangles share.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject& crate = MakeBox("Crate", {0, 1, 0}, {1, 1, 1}, 1);
    crate.GetComponent<Rigidbody>()->SetIsKinematic(true);
    crate.SetLayer(3);
    GameObject& zone = MakeBall("Zone", {0, 5, 0}, 1);
    zone.GetComponent<SphereCollider>()->SetIsTrigger(true);
    zone.SetLayer(4);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, INFINITY, hit));
    EXPECT_EQ(hit.transform, &zone.GetTransform());  // triggers are hit
    EXPECT_NEAR(hit.point.y, 6, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, INFINITY, hit, ~(1 << 4)));
    EXPECT_EQ(hit.transform, &crate.GetTransform());
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
    // The terrain object was given no layer, so bit 0 selects it as a member of layer 0.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, INFINITY, hit, 1 << 0));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

// The ray starts at the centre of a trigger of radius 3, 1 m above the ground. A hit on the ground
// at distance 1 shows that the enclosing volume was skipped.
TEST_F(PhysicsTest, RayStartingInsideAColliderIgnoresIt) {
    MakeGround();
    GameObject& volume = MakeBall("Volume", {0, 1, 0}, 3);
    volume.GetComponent<SphereCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.transform->GetGameObject().Name(), "Ground");
    EXPECT_NEAR(hit.distance, 1, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeStaticCollidersWhereGameCodeMovedThem) {
    GameObject& block = MakeBox("Block", {0, 0, 0}, {1, 1, 1});
    // No frame runs between this move and the queries, so they must see the block at its new place
    // and miss it at the old one.
    block.GetTransform().SetPosition({20, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // Scaling the 1 m block by 4 in y lifts its top from 0.5 to 2.
    block.GetTransform().SetLocalScale({1, 4, 1});
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersOnTheMaskedLayersOnce) {
    GameObject& near = MakeBox("Near", {2, 0, 0}, {1, 1, 1});
    near.SetLayer(14);
    GameObject& compound = MakeBox("Compound", {-2, 0, 0}, {1, 1, 1}, 1);
    compound.SetLayer(14);
    // A second collider on the same body. Results are per collider, not per object, so Compound is
    // expected twice.
    compound.AddComponent<SphereCollider>()->SetCenter({0, 0.5f, 0});
    compound.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& other = MakeBox("OtherLayer", {0, 2, 0}, {1, 1, 1});
    other.SetLayer(5);
    MakeBox("Far", {40, 0, 0}, {1, 1, 1}).SetLayer(14);

    auto all = Physics::OverlapSphere({0, 0, 0}, 3, 1 << 14);
    std::vector<std::string> names;
    for (Collider* c : all)
        names.push_back(c->GetGameObject().Name());
    // Sorted because the order of the results is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Compound", "Compound", "Near"}));
    // Without a mask OtherLayer joins the three colliders found above, while Far at x = 40 stays
    // out of reach.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3).size(), 4u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.5f).empty());
}

// The loop also pairs layer 9 with itself, so the ball falls through the ghost although both are
// on it. Queries must not go by these pair settings and still find the ghost.
TEST_F(PhysicsTest, QueriesFindObjectsOnALayerThatMeetsNoOtherLayer) {
    for (int layer = 0; layer < 32; ++layer)
        Physics::IgnoreLayerCollision(9, layer);
    GameObject& ghost = MakeBox("Ghost", {0, 0, 0}, {2, 2, 2});
    ghost.SetLayer(9);
    GameObject& ball = MakeBall("Ball", {0, 4, 0}, 0.5f, 1);
    ball.SetLayer(9);
    runner.RunSeconds(1);
    EXPECT_LT(ball.GetTransform().Position().y, -1);  // fell through: layer 9 meets nothing
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ghost");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f).size(), 1u);
}

}  // namespace
}  // namespace Rz::Test

namespace Rz::Test {
namespace {

// Stored heights are fractions of the 4 m vertical size, on top of the object's y of 1. At world x
// = -5 the local x is 5, half way between samples 1 and 0, giving 1 + 0.5 * 4 = 3.
TEST_F(PhysicsTest, TerrainIsHitWhereItsHeightsSay) {
    GameObject& land = GameObject::Create("Terrain");
    land.GetTransform().SetPosition({-10, 1, -10});
    auto* terrain = land.AddComponent<TerrainCollider>();
    // 3 x 3 samples over 20 x 20: a valley along z down the middle column, 4 deep.
    terrain->SetHeights(3, 3, {1, 0, 1, 1, 0, 1, 1, 0, 1}, {20, 4, 20});
    ASSERT_TRUE(terrain->InWorld());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, 50, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-2f);  // valley floor
    EXPECT_EQ(hit.collider, terrain);
    ASSERT_TRUE(Physics::Raycast({-5, 20, 3}, {0, -1, 0}, 50, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-2f);  // half way up the side
    // Takes x and z relative to the terrain's corner but returns a height that includes its y
    // position: (5, 13) is world (-5, 3), the spot of the ray above.
    EXPECT_NEAR(terrain->SampleHeight(5, 13), 3, 1e-4f);
    GameObject& ball = MakeBall("Ball", {-8, 8, 0}, 0.5f, 1);
    runner.RunSeconds(4);
    // It lands on the slope and rolls into the valley, never through the ground.
    EXPECT_GT(ball.GetTransform().Position().y, 1.4f);
    EXPECT_LT(ball.GetTransform().Position().y, 4.5f);
    EXPECT_LT(std::abs(ball.GetTransform().Position().x), 9);

    LogCapture log;
    // A 3 x 2 grid needs 6 heights and gets 3. The call logs the error and takes the collider out
    // of the world instead of keeping the old shape.
    terrain->SetHeights(3, 2, {0, 1, 0}, {20, 4, 20});
    EXPECT_TRUE(log.Contains("terrain needs width x length heights"));
    EXPECT_FALSE(terrain->InWorld());
}

}  // namespace
}  // namespace Rz::Test

namespace Rz::Test {
namespace {

// Weights lie in one flat array, layer fastest, then column, then row. Weight(1, 0, 1) therefore
// reads index (0 * 2 + 1) * 2 + 1 = 3, which is 0.8.
TEST(TerrainDataTest, SplatWeightsByCellWithEdgePatchesCut) {
    TerrainData data;
    data.alphamapWidth = 2;
    data.alphamapHeight = 2;
    data.terrainLayers = {{"Grass_TerrainLayer"}, {"Muddy_TerrainLayer"}};
    data.alphamaps = {1,    0,    0.2f, 0.8f,  // row 0: grass, then mostly mud
                      0.5f, 0.5f, 0,    1};    // row 1
    ASSERT_TRUE(data.Valid());
    EXPECT_FLOAT_EQ(data.Weight(1, 0, 1), 0.8f);
    auto patch = data.GetAlphamaps(1, 1, 1, 1);
    ASSERT_EQ(patch.size(), 1u);
    EXPECT_FLOAT_EQ(patch[0][0][1], 1);
    auto edge = data.GetAlphamaps(2, 0, 1, 1);  // one past the far edge reads the edge cell
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_FLOAT_EQ(edge[0][0][1], 0.8f);
    EXPECT_EQ(data.GetAlphamaps(0, 0, 2, 2).size(), 2u);
    // Seven values no longer match 2 x 2 cells of 2 layers, so the data turns invalid and patch
    // reads give an empty result.
    data.alphamaps.pop_back();
    EXPECT_FALSE(data.Valid());
    EXPECT_TRUE(data.GetAlphamaps(0, 0, 1, 1).empty());
}

}  // namespace
}  // namespace Rz::Test
