/*
 * Bakes small scenes into a navigation mesh and checks how agents and queries behave on it. The
 * fixture builds an engine with physics and navigation, since the mesh is made from the colliders
 * in the scene. A surface bakes when it starts, so a test creates the geometry and the surface
 * first and then runs a frame before it relies on the mesh. After that agents get a destination
 * and the runner advances until they arrive or a time limit ends the wait.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

namespace Rz::Test {
namespace {

// Members are built in the order written: the runner and both modules need the engine, so it must
// stay first.
class NavigationTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
    PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>());
    NavMeshWorld& nav = engine.AddModule(std::make_unique<NavMeshWorld>());

    // No Rigidbody is added, so the block counts as static geometry and goes into the bake.
    GameObject& Block(const std::string& name, Vec3 center, Vec3 size) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(center);
        go.AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A 40 x 40 floor (top at y = 0) with a wall across x = 0 from z = -10 to 10.
    void WalledField() {
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Block("Wall", {0, 1.5f, 0}, {1, 3, 20});
        auto* surface = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
        surface->settings.cellSize = 0.3f;
        runner.RunFrames(1);  // Start bakes
        // A failed ASSERT only leaves this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(NavMesh::HasData());
    }
    NavMeshAgent& Agent(Vec3 at, float speed = 6) {
        GameObject& go = GameObject::Create("Agent");
        go.GetTransform().SetPosition(at);
        auto* agent = go.AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(20);
        return *agent;
    }
};

TEST_F(NavigationTest, AgentReachesADestinationAroundAnObstacle) {
    WalledField();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    EXPECT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    EXPECT_TRUE(agent.PathPending() || agent.HasPath());
    // The straight line at z = 0 runs into the wall, which ends at z = 10 and -10. The largest
    // sideways distance, updated at each check of the condition, proves the detour.
    float widest = 0;
    const bool arrived = runner.RunUntil(
        [&] {
            widest = std::max(widest, std::abs(agent.GetTransform().Position().z));
            // Both conditions are needed: while the path is pending, a small distance must not
            // pass for an arrival.
            return !agent.PathPending() && agent.RemainingDistance() < 0.1f;
        },
        20);
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(agent.GetTransform().Position().x, 8, 0.2f);
    EXPECT_NEAR(agent.GetTransform().Position().z, 0, 0.2f);
    EXPECT_GT(widest, 10);  // it went round the end of the wall
    EXPECT_EQ(agent.Destination(), Vec3(8, 0, 0));
}

TEST_F(NavigationTest, StoppingDistancePendingAndRemainingDistance) {
    WalledField();
    NavMeshAgent& agent = Agent({-15, 0, -15});
    agent.SetStoppingDistance(2);
    agent.SetDestination({-15, 0, 5});
    runner.RunFrames(2);
    EXPECT_FALSE(agent.PathPending());
    // From z = -15 to 5 is 20 units, and two frames hardly change that.
    EXPECT_NEAR(agent.RemainingDistance(), 20, 0.5f);
    runner.RunSeconds(6);
    const float left = glm::length(agent.GetTransform().Position() - Vec3(-15, 0, 5));
    // The agent should halt about 2 units short. At speed 6 the 18 units take little more than 3
    // seconds, so 6 seconds leave time to settle.
    EXPECT_LE(left, 2.3f);
    EXPECT_GE(left, 1.5f);
    EXPECT_LE(agent.RemainingDistance(), 2.3f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.5f);
}

TEST_F(NavigationTest, StopAndResumeKeepTheDestination) {
    WalledField();
    NavMeshAgent& agent = Agent({-15, 0, -15});
    agent.SetDestination({-15, 0, 15});
    runner.RunSeconds(1);
    agent.SetIsStopped(true);
    // From speed 6 with acceleration 20 a stop takes about 0.3 seconds, so the position read next
    // is one at rest.
    runner.RunSeconds(0.5);  // let it brake
    const Vec3 held = agent.GetTransform().Position();
    runner.RunSeconds(1);
    EXPECT_LT(glm::length(agent.GetTransform().Position() - held), 0.05f);
    agent.SetIsStopped(false);
    // No new destination is given after the stop, so arriving shows that the old one was kept.
    EXPECT_TRUE(runner.RunUntil([&] { return agent.GetTransform().Position().z > 14.5f; }, 10));
}

TEST_F(NavigationTest, ObjectPlacedDirectlyEveryFrameIsFollowed) {
    WalledField();
    NavMeshAgent& agent = Agent({-15, 0, -15});
    for (int i = 0; i < 120; ++i) {
        // Moves 0.1 units a frame along z = -15, clear of the wall. The destination is the same
        // point, so the agent has no reason to pull the object away from where it was put.
        const Vec3 p(-15 + 0.1f * i, 0, -15);
        agent.GetTransform().SetPosition(p);
        agent.SetDestination(p);
        runner.RunFrames(1);
        ASSERT_LT(glm::length(agent.GetTransform().Position() - p), 0.15f) << i;
    }
}

TEST_F(NavigationTest, QueriesOnTheMesh) {
    WalledField();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, 4));
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    // The floor is 30 units below, out of reach of a range of 4; the query above was only 3 units
    // up.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 30, 5}, hit, 4));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 3.1f, 0}, hit, 0.5f));  // on top of the wall: no floor

    Random::SetSeed(7);
    for (int i = 0; i < 50; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPoint(p));
        EXPECT_LE(std::abs(p.x), 20.01f);
        EXPECT_LE(std::abs(p.z), 20.01f);
        // The wall covers x from -0.5 to 0.5 and z from -10 to 10, and no random point may fall
        // inside it.
        EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 10) << p.x << " " << p.z;
    }
    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, corners));
    // A straight path has two corners, start and end. A third means that it bends round the wall.
    EXPECT_GE(corners.size(), 3u);
    Vec3 p;
    ASSERT_TRUE(NavMesh::RandomPointInRange({10, 0, 10}, 3, p));
    // Allows twice the range asked for, so this does not hold the point to the circle of 3 units.
    EXPECT_LT(glm::length(Vec3(p.x, 0, p.z) - Vec3(10, 0, 10)), 6);
}

TEST_F(NavigationTest, WalkableAreaBakesWithoutColliders) {
    auto* surface = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    surface->useWalkableArea = true;
    // Centre 5 and height 10 put the bottom of the area at y = 0, where the agent stands; x runs
    // from 85 to 115.
    surface->areaCenter = {100, 5, 0};
    surface->areaSize = {30, 10, 30};
    NavMeshAgent& early = Agent({95, 0, 0});  // made before the mesh exists
    EXPECT_FALSE(early.IsOnNavMesh());
    // Given before there is a mesh and not repeated later: the agent has to keep it and set off
    // once the bake is done.
    early.SetDestination({110, 0, 10});
    runner.RunFrames(1);
    ASSERT_TRUE(NavMesh::HasData());
    EXPECT_TRUE(early.IsOnNavMesh());
    EXPECT_TRUE(runner.RunUntil(
        [&] { return early.RemainingDistance() < 0.1f && !early.PathPending(); }, 10));
    EXPECT_NEAR(early.GetTransform().Position().x, 110, 0.2f);
}

TEST_F(NavigationTest, BakesOnTerrainAndAgentsFollowItsHeight) {
    GameObject& land = GameObject::Create("Terrain");
    land.GetTransform().SetPosition({-20, 0, -20});
    std::vector<float> heights;
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 9; ++x)
            heights.push_back(0.05f * x);  // rising towards +x
    land.AddComponent<TerrainCollider>()->SetHeights(9, 9, heights, {40, 4, 40});
    GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    runner.RunFrames(1);
    ASSERT_TRUE(NavMesh::HasData());
    NavMeshAgent& agent = Agent({-15, 0.3f, 0});
    agent.SetDestination({15, 0, 0});
    EXPECT_TRUE(runner.RunUntil(
        [&] { return !agent.PathPending() && agent.RemainingDistance() < 0.1f; }, 15));
    // x = 15 is 35 units from the terrain's corner at -20, which is sample 7: 0.35 of 4 gives a
    // height of 1.4.
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.05f * (35.f / 5.f) * 4,
                0.3f);  // sample 7 of 0..8
}

TEST_F(NavigationTest, NothingToBakeIsReported) {
    // Has to exist before the frame that tries to bake, or the message would be missed.
    LogCapture log;
    auto* surface = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    runner.RunFrames(1);
    EXPECT_FALSE(NavMesh::HasData());
    EXPECT_TRUE(log.Contains("no static colliders or walkable area"));
    NavMeshAgent& agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({NAN, 0, 0}));
    EXPECT_TRUE(log.Contains("not a finite number"));
    EXPECT_FALSE(NavMesh::Bake({}, {{0, 0, 0}}, {0, 0}));
    (void)surface;
}

}  // namespace
}  // namespace Rz::Test
