/*
 * Checks how a Rigidbody turns forces, torques, direct writes and state switches into motion, and
 * that its transform agrees with it. Tests that need an exact number call world.FixedStep
 * themselves with a step of 0.02 s, while the others let the runner advance time until the scene
 * settles. The final part builds a large pile in its own engine several times and demands
 * identical end states.
 */
#include <cmath>

#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

// The rest height is the table top at 2 plus the crate's half size, 2.5. The 3.5 m fall takes
// under 1 s, and the rest of the 4 s is for settling.
TEST_F(PhysicsTest, BodyDroppedOntoStaticBoxComesToRestOnIt) {
    MakeBox("Table", {0, 1, 0}, {4, 2, 4});  // top at y = 2
    GameObject& crate = MakeBox("Crate", {0.3f, 6, -0.2f}, {1, 1, 1}, 5);
    auto* rb = crate.GetComponent<Rigidbody>();
    runner.RunSeconds(4);
    EXPECT_NEAR(crate.GetTransform().Position().y, 2.5f, 0.05f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 0.3f, 0.05f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
}

// Pushes a 1 kg and a 10 kg box alike for one step. With Force the light one gets 10 / 1 * 0.02 =
// 0.2 m/s and the heavy one 0.02, a ratio of 10; the modes that ignore mass must give equal
// speeds.
TEST_F(PhysicsTest, ForceModesScaleWithMassOnlyWhereTheyShould) {
    struct Case {
        ForceMode mode;
        bool massMatters;
    };
    const Case cases[] = {{ForceMode::Force, true},
                          {ForceMode::Impulse, true},
                          {ForceMode::Acceleration, false},
                          {ForceMode::VelocityChange, false}};
    for (const Case& c : cases) {
        GameObject& light = MakeBox("Light", {-5, 10, 0}, {1, 1, 1}, 1);
        GameObject& heavy = MakeBox("Heavy", {5, 10, 0}, {1, 1, 1}, 10);
        for (GameObject* go : {&light, &heavy}) {
            auto* rb = go->GetComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->AddForce({10, 0, 0}, c.mode);
        }
        world.FixedStep(0.02f);
        const float vl = light.GetComponent<Rigidbody>()->Velocity().x;
        const float vh = heavy.GetComponent<Rigidbody>()->Velocity().x;
        EXPECT_GT(vl, 0) << static_cast<int>(c.mode);
        if (c.massMatters)
            EXPECT_NEAR(vl / vh, 10.f, 0.01f) << static_cast<int>(c.mode);
        else
            EXPECT_NEAR(vl, vh, 1e-4f) << static_cast<int>(c.mode);
        Destroy(light);
        Destroy(heavy);
        // A frame lets the destruction take effect before the next case puts new boxes in the same
        // places, where leftovers would collide with them.
        runner.RunFrames(1);
    }
}

TEST_F(PhysicsTest, ForceIsSpentOverOneStepAndVelocityChangeAtOnce) {
    GameObject& box = MakeBox("Box", {0, 10, 0}, {1, 1, 1}, 2);
    auto* rb = box.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().z, 4, 1e-5f);  // at once, before any step
    rb->AddForce({100, 0, 0});                // 100 N on 2 kg over 0.02 s: 1 m/s
    world.FixedStep(0.02f);
    // The second step shows that the force was used up by the first: if it were still applied, x
    // would reach 2 m/s instead of 1.
    world.FixedStep(0.02f);
    EXPECT_NEAR(rb->Velocity().x, 1.f, 1e-3f);
}

// An angular acceleration of -50 over 0.02 s gives -1 rad/s for both boxes, although they differ
// in mass and size.
TEST_F(PhysicsTest, TorqueAsAccelerationIgnoresMassAndRelativeTorqueUsesBodyAxes) {
    GameObject& a = MakeBox("A", {-5, 10, 0}, {1, 1, 1}, 1);
    GameObject& b = MakeBox("B", {5, 10, 0}, {2, 2, 2}, 30);
    b.GetTransform().SetRotation(Math::Euler(0, 90, 0));  // local forward is world +x
    for (GameObject* go : {&a, &b})
        go->GetComponent<Rigidbody>()->SetUseGravity(false);
    a.GetComponent<Rigidbody>()->AddTorque({0, -50, 0}, ForceMode::Acceleration);
    b.GetComponent<Rigidbody>()->AddTorque({0, -50, 0}, ForceMode::Acceleration);
    world.FixedStep(0.02f);
    EXPECT_NEAR(a.GetComponent<Rigidbody>()->AngularVelocity().y, -1.f, 0.02f);
    EXPECT_NEAR(b.GetComponent<Rigidbody>()->AngularVelocity().y, -1.f, 0.02f);

    auto* rb = b.GetComponent<Rigidbody>();
    // Removes the spin from the first half, so that only the relative torque remains to be
    // measured.
    rb->SetAngularVelocity(Vec3(0));
    rb->AddRelativeTorque({0, 0, 3}, ForceMode::VelocityChange);
    // Uses the rotation as it is now, because the step above has already turned the body slightly
    // away from 90 degrees. That is also why x is only required to exceed 2.9 rather than equal 3.
    const Vec3 expected = b.GetTransform().Rotation() * Vec3(0, 0, 3);  // about world +x
    EXPECT_GT(expected.x, 2.9f);
    EXPECT_NEAR(glm::length(rb->AngularVelocity() - expected), 0, 1e-3f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsTheBodyAndGravitySwitchFloatsIt) {
    GameObject& box = MakeBox("Box", {0, 10, 0}, {1, 1, 1}, 1);
    auto* rb = box.GetComponent<Rigidbody>();
    runner.RunSeconds(0.5);
    const float y = box.GetTransform().Position().y;
    EXPECT_LT(y, 9.5f);
    rb->SetIsKinematic(true);
    runner.RunSeconds(0.5);
    // Exact equality is meant: a kinematic body must not drift at all, whatever speed it had when
    // it was switched.
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    // Clears any speed left from the fall, so that gravity is the only thing that could still move
    // the box.
    rb->SetVelocity(Vec3(0));
    runner.RunSeconds(0.5);
    EXPECT_NEAR(box.GetTransform().Position().y, y, 1e-3f);
}

TEST_F(PhysicsTest, WritingPositionAndRotationKeepsTransformAndBodyInStep) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = box.GetComponent<Rigidbody>();
    runner.RunSeconds(0.5);
    rb->SetPosition({10, 3, 0});
    rb->SetRotation(Math::Euler(0, 45, 0));
    // Read before any step runs, so the write has to reach the transform immediately.
    EXPECT_NEAR(box.GetTransform().Position().x, 10, 1e-4f);
    rb->SetVelocity(Vec3(0));
    runner.RunSeconds(1.5);
    EXPECT_NEAR(box.GetTransform().Position().x, 10, 0.01f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(box.GetTransform().EulerAngles().y, 45, 0.5f);

    // Game code moving the transform directly places the body there too.
    box.GetTransform().SetPosition({-4, 0.5f, 2});
    runner.RunSeconds(0.5);
    EXPECT_NEAR(box.GetTransform().Position().x, -4, 0.01f);
    EXPECT_NEAR(box.GetTransform().Position().z, 2, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    MakeGround();
    GameObject& pusher = MakeBox("Pusher", {-3, 0.5f, 0}, {1, 1, 4}, 1);
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    runner.RunSeconds(0.3);
    for (int i = 0; i < 120; ++i) {
        // Each target builds on the position reached so far: 120 moves of 0.05 m carry the pusher
        // from x = -3 to 3. Its front face meets the crate at x = -0.5, after 40 frames, and
        // pushes it from there on.
        pusher.GetComponent<Rigidbody>()->MovePosition(pusher.GetTransform().Position() +
                                                       Vec3(0.05f, 0, 0));
        runner.RunFrames(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 3, 1e-3f);
    EXPECT_GT(crate.GetTransform().Position().x, 3.2f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenTouched) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = box.GetComponent<Rigidbody>();
    runner.RunSeconds(0.2);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Adding the force must wake the body by itself, before any step. At 5 m/s it climbs about
    // 0.45 m in 0.1 s, from 0.5 to well above 0.7.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    runner.RunSeconds(0.1);
    EXPECT_GT(box.GetTransform().Position().y, 0.7f);
}

// Activity changes alter the object count at once, without a frame, whereas the count after
// Destroy is read only once a frame has run.
TEST_F(PhysicsTest, DeactivatedBodyKeepsItsVelocityAndLeavesTheWorld) {
    GameObject& box = MakeBox("Box", {0, 10, 0}, {1, 1, 1}, 1);
    const int withBox = world.ObjectCount();
    auto* rb = box.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    box.SetActive(false);
    EXPECT_EQ(world.ObjectCount(), withBox - 1);
    box.SetActive(true);
    EXPECT_EQ(world.ObjectCount(), withBox);
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-5f);
    Destroy(box);
    runner.RunFrames(1);
    EXPECT_EQ(world.ObjectCount(), withBox - 1);
}

}  // namespace
}  // namespace Rz::Test

namespace Rz::Test {
namespace {

// The end state of a tumbling pile (many contacts, islands merging and splitting, contact
// callbacks on some boxes), as positions and rotations.
std::vector<float> PileEndState() {
    // A local engine and world for each call, so that nothing from an earlier run can influence
    // the next.
    Engine engine;
    HeadlessRunner runner{engine};
    engine.AddModule(std::make_unique<PhysicsWorld>());
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 240; ++i) {
        GameObject& box = GameObject::Create("Box");
        // Lays the boxes out in layers of 6 x 6. Box 40, for example, is column 4, row 0, layer 1
        // and starts at (1.4, 2.2, -3). The small x offsets and the 13 degree turns make the
        // stacks uneven, so that they topple.
        box.GetTransform().SetPosition(
            {(i % 6) * 1.1f - 3 + 0.07f * (i % 5), 1 + (i / 36) * 1.2f, ((i / 6) % 6) * 1.1f - 3});
        box.GetTransform().SetEulerAngles({0, 13.f * i, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        if (i % 7 == 0) box.AddComponent<ContactRecorder>();
        // Kept in creation order, so each box's seven numbers land at the same index in every run.
        boxes.push_back(&box);
    }
    runner.RunFrames(180);
    std::vector<float> state;
    for (GameObject* b : boxes) {
        const Vec3 p = b->GetTransform().Position();
        const Quat q = b->GetTransform().Rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return state;
}

// Compares the floats exactly, with no tolerance, because even a tiny difference in solving order
// would grow in a tumbling pile. Two further runs are each held against the first.
TEST(PhysicsDeterminism, TheSameSceneEndsTheSameWayEveryRun) {
    const std::vector<float> first = PileEndState();
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(PileEndState(), first) << "run " << run;
}

}  // namespace
}  // namespace Rz::Test
