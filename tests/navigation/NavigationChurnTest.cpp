/*
 * Puts navigation agents through 400 frames of random changes while the mesh under them may be
 * baked again. Each frame picks one action from a seeded generator, applies it to a random agent
 * or creates a new one, and then runs the engine for one frame. Agents are held through weak
 * references, as any of them may have been destroyed earlier. What counts is that the run survives
 * and that the agents still active at the end stand on the mesh.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Rz::Test {
namespace {

TEST(NavigationChurnTest, AgentsComeAndGoWhileTheMeshIsRebaked) {
    Engine engine;
    HeadlessRunner runner(engine);
    engine.AddModule(std::make_unique<PhysicsWorld>());
    engine.AddModule(std::make_unique<NavMeshWorld>());
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    auto* surface = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    surface->settings.cellSize = 0.5f;
    runner.RunFrames(1);
    std::mt19937 rng(11);
    std::vector<Ref<NavMeshAgent>> agents;
    auto point = [&] {
        // The cast comes before the subtraction because the generator returns unsigned numbers,
        // and 0 - 12 would wrap around. Values run from -12 to 12, which keeps points 3 units
        // inside the floor's edge at 15.
        return Vec3(static_cast<float>(rng() % 25) - 12, 0, static_cast<float>(rng() % 25) - 12);
    };
    for (int frame = 0; frame < 400; ++frame) {
        // Null when the list is empty or the chosen agent is gone, so each action on an agent
        // tests it first. Dead entries stay in the list.
        NavMeshAgent* a = agents.empty() ? nullptr : agents[rng() % agents.size()].Get();
        switch (rng() % 9) {
            case 0:
            case 1: {
                GameObject& go = GameObject::Create("Agent");
                go.GetTransform().SetPosition(point());
                auto* agent = go.AddComponent<NavMeshAgent>();
                agent->SetDestination(point());
                agents.emplace_back(agent);
                break;
            }
            case 2:
                if (a) Destroy(a->GetGameObject());
                break;
            case 3:
                if (a) a->GetGameObject().SetActive(!a->GetGameObject().ActiveSelf());
                break;
            case 4:
                if (a) a->Warp(point());
                break;
            case 5:
                if (a) a->SetIsStopped(!a->IsStopped());
                break;
            case 6:
                // Ten of the 400 frames can pass this test, and the draw must also be 6, so a new
                // bake is rare.
                if (frame % 40 == 0) surface->BuildNavMesh();  // agents move onto the new mesh
                break;
            case 7:
                if (a) a->GetTransform().SetPosition(point());
                break;
            default:
                if (a) a->SetDestination(point());
                break;
        }
        runner.RunFrames(1);
    }
    for (auto& r : agents)
        if (NavMeshAgent* a = r.Get(); a && a->IsActiveAndEnabled()) {
            EXPECT_TRUE(a->IsOnNavMesh());
            // The floor ends at 15; the extra 0.5 is tolerance.
            EXPECT_LE(std::abs(a->GetTransform().Position().x), 15.5f);
        }
}

}  // namespace
}  // namespace Rz::Test
