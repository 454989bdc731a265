/*
 * Makes 1,200 random changes to a physics world, four before each of 300 frames, and checks that
 * it survives them. The loop creates, destroys, reparents and reshapes objects between frames,
 * while Meddler components do similar things from inside contact callbacks, when the physics code
 * is still busy with those objects. No exact end state is expected, just finite positions and a
 * ground that can still be hit. Every random choice goes back to one fixed seed.
 */
#include <random>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

// Toggles, reparents, rebuilds and destroys from inside contact callbacks too.
class Meddler : public Behaviour {
    RZ_COMPONENT(Meddler)
    uint32_t seed = 1;
    void OnCollisionEnter(const Collision& c) override { Poke(*c.collider); }
    void OnTriggerEnter(Collider& other) override { Poke(other); }
    void OnTriggerExit(Collider& other) override { Poke(other); }
    // Changes the collider that was touched, not the Meddler's own object, though that one may be
    // a Meddler too and poke back.
    void Poke(Collider& other) {
        // The ground is spared because the last ray of the test has to find it.
        if (other.GetGameObject().Name() == "Ground") return;
        // Unsigned arithmetic wraps, which this generator relies on. The choice uses the bits from
        // 16 up, as the low bits of such a generator repeat quickly. From seed 1 the new value is
        // 1103527590, shifted 16838, and modulo 5 that picks case 3.
        seed = seed * 1103515245u + 12345u;
        switch ((seed >> 16) % 5) {
            case 0:
                other.SetIsTrigger(!other.IsTrigger());
                break;
            case 1:
                Destroy(other.GetGameObject());
                break;
            case 2:
                // A collider without a body has nothing to toggle, hence the null check.
                if (auto* rb = other.AttachedRigidbody()) rb->SetIsKinematic(!rb->IsKinematic());
                break;
            case 3:
                other.GetGameObject().SetActive(false);
                break;
            default:
                other.SetEnabled(false);
                break;
        }
    }
};

TEST_F(PhysicsTest, RandomChurnKeepsTheWorldConsistent) {
    MakeGround();
    std::mt19937 rng(5);
    std::vector<Ref<GameObject>> objects;
    // Destroyed objects keep their place in the list and come back as null, so callers must check
    // the result even when the list is not empty.
    auto pick = [&]() -> GameObject* {
        if (objects.empty()) return nullptr;
        return objects[rng() % objects.size()].Get();
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int op = 0; op < 4; ++op) {
            // x and z run from -5 to 5 and y from 0.5 to 5.5, a small space, so that objects keep
            // colliding. The cast comes before the subtraction because rng() is unsigned and 0 - 5
            // would wrap.
            const Vec3 at(static_cast<float>(rng() % 11) - 5, 0.5f + static_cast<float>(rng() % 6),
                          static_cast<float>(rng() % 11) - 5);
            GameObject* go = pick();
            switch (rng() % 12) {
                case 0:
                    objects.emplace_back(&MakeBox("Box", at, Vec3(1), 1));
                    break;
                case 1:
                    objects.emplace_back(&MakeBall("Ball", at, 0.4f, 2));
                    break;
                case 2: {
                    GameObject& t = MakeBox("Zone", at, Vec3(2));
                    t.GetComponent<BoxCollider>()->SetIsTrigger(true);
                    t.AddComponent<Meddler>()->seed = rng();
                    objects.emplace_back(&t);
                    break;
                }
                case 3:
                    if (go) {  // a child collider under something
                        GameObject& child = MakeBox(
                            "Child", go->GetTransform().Position() + Vec3(0, 1, 0), Vec3(0.5f));
                        child.GetTransform().SetParent(&go->GetTransform());
                        objects.emplace_back(&child);
                    }
                    break;
                case 4:
                    if (go) go->SetActive(!go->ActiveSelf());
                    break;
                case 5:
                    if (go) Destroy(*go);
                    break;
                case 6:
                    // Removes the body if there is one and adds one if not, so colliders keep
                    // changing between static and moving while they are in the world.
                    if (go) {
                        if (auto* rb = go->GetComponent<Rigidbody>())
                            Destroy(*rb);
                        else
                            go->AddComponent<Rigidbody>();
                    }
                    break;
                case 7:
                    if (go)
                        if (auto* c = go->GetComponent<Collider>())
                            c->SetIsTrigger(!c->IsTrigger());
                    break;
                case 8:
                    // Hanging an object under itself or one of its own descendants would close a
                    // loop in the hierarchy, so those pairs are skipped. About half of the
                    // remaining cases detach the object instead.
                    if (GameObject* other = pick();
                        go && other && go != other &&
                        !other->GetTransform().IsChildOf(go->GetTransform()))
                        go->GetTransform().SetParent(rng() % 2 ? &other->GetTransform() : nullptr);
                    break;
                case 9:
                    if (go) {
                        go->AddComponent<Meddler>()->seed = rng();
                        // The radius becomes 0, 0.5 or 1. Zero is unusable and takes the sphere
                        // out of the world until a later change restores it.
                        if (auto* s = go->GetComponent<SphereCollider>())
                            s->SetRadius(static_cast<float>(rng() % 3) * 0.5f);
                    }
                    break;
                case 10:
                    if (go) go->GetTransform().SetPosition(at);
                    break;
                default: {
                    GameObject& m = GameObject::Create("Mover");
                    m.GetTransform().SetPosition(at);
                    // Moved straight after being added, before any frame has run.
                    m.AddComponent<CharacterController>()->Move({0.3f, -1, 0});
                    objects.emplace_back(&m);
                    break;
                }
            }
        }
        // The queries run after the changes but before the next step, so they meet a world that
        // has not yet been simulated in its new state. Their results are ignored; they just have
        // to return.
        RaycastHit hit;
        Physics::Raycast({0, 20, 0}, {0, -1, 0}, 40, hit);
        Physics::OverlapSphere({0, 1, 0}, 3);
        runner.RunFrames(1);
    }
    // Everything still in the world is where its transform says.
    for (auto& r : objects) {
        // Destroyed objects give null and inactive ones are passed over.
        if (GameObject* go = r.Get(); go && go->ActiveInHierarchy()) {
            ASSERT_TRUE(Math::IsFinite(go->GetTransform().Position()));
        }
    }
    RaycastHit hit;
    // This ray goes down at x = z = 30, well outside the area where objects are placed, so the
    // ground is what it should meet, 20 below its start.
    EXPECT_TRUE(Physics::Raycast({30, 20, 30}, {0, -1, 0}, 40, hit));  // the ground survived
}

}  // namespace
}  // namespace Rz::Test
