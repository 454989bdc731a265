/*
 * Hands the physics code unusable shapes, non-finite numbers and out-of-range layers, and checks
 * that it logs them and carries on. LogCapture gathers the messages that the checks count or
 * search. The first two tests then go on with the same objects and good input, to show that the
 * refusals left them usable.
 */
#include <cmath>
#include <limits>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(PhysicsTest, UnusableShapesAreLoggedAndLeftOut) {
    MakeGround();
    // Counted after the ground is in, so any of the bad shapes entering the world would raise it.
    const int before = world.ObjectCount();
    LogCapture log;

    GameObject& empty = GameObject::Create("EmptyMesh");
    empty.AddComponent<MeshCollider>();
    GameObject& broken = GameObject::Create("BrokenMesh");
    broken.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    // Three points on one line make a triangle without area. It counts as no triangles, so four
    // empty adds plus this one give the 5 expected below.
    GameObject& flat = GameObject::Create("FlatMesh");
    flat.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    GameObject& unknown = GameObject::Create("Unknown");
    unknown.AddComponent<MeshCollider>()->SetShape("Teapot");
    GameObject& dot = MakeBall("Dot", {0, 5, 0}, 0);
    EXPECT_EQ(world.ObjectCount(), before);
    // Each collider is added empty first (one line each), then filled.
    EXPECT_EQ(log.Count(LogLevel::Error, "no triangles"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "out of range"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown mesh shape \"Teapot\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "sphere radius must be positive"), 1);
    EXPECT_FALSE(dot.GetComponent<SphereCollider>()->InWorld());

    // A body whose only collider is unusable still falls, as a point.
    dot.AddComponent<Rigidbody>();
    runner.RunSeconds(0.5);
    EXPECT_LT(dot.GetTransform().Position().y, 5);
    // A usable radius must bring the collider into the world at once, with no frame run. The ball
    // then rests with its centre one radius, 0.5, above the ground.
    dot.GetComponent<SphereCollider>()->SetRadius(0.5f);
    EXPECT_TRUE(dot.GetComponent<SphereCollider>()->InWorld());
    runner.RunSeconds(2);
    EXPECT_NEAR(dot.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithALogLine) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = box.GetComponent<Rigidbody>();
    runner.RunSeconds(0.5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    // The four force and torque calls, the velocity and the position give six "not a finite
    // number" lines. The two bad masses are counted apart, since they log a message of their own.
    rb->AddForce({nan, 0, 0});
    rb->AddForce({0, inf, 0}, ForceMode::Impulse);
    rb->AddTorque({0, nan, 0}, ForceMode::Acceleration);
    rb->AddRelativeTorque({nan, 0, 0});
    rb->SetVelocity({nan, nan, nan});
    rb->SetPosition({0, nan, 0});
    rb->SetMass(nan);
    rb->SetMass(-1);
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite number"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error, "mass must be a positive number"), 2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 1, 0}, {0, -1, 0}, 10, hit));
    EXPECT_TRUE(log.Contains("Physics.Raycast"));

    // A NaN that had slipped in would spread to the position once the world steps, so the box is
    // checked after a second of simulation. Its mass must still be the 1 it was made with.
    runner.RunSeconds(1);
    EXPECT_TRUE(Math::IsFinite(box.GetTransform().Position()));
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(rb->Mass(), 1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.transform, &box.GetTransform());
}

TEST_F(PhysicsTest, BadLayersAndMoverInputAreRefused) {
    LogCapture log;
    // Both layer numbers are outside the range, one below it and one above.
    Physics::IgnoreLayerCollision(-1, 40);
    EXPECT_TRUE(log.Contains("layers must be 0..31"));
    MakeGround();
    GameObject& go = GameObject::Create("Mover");
    go.GetTransform().SetPosition({0, 1, 0});
    auto* cc = go.AddComponent<CharacterController>();
    cc->Move({std::nanf(""), 0, 0});
    EXPECT_TRUE(log.Contains("CharacterController.Move"));
    EXPECT_TRUE(Math::IsFinite(go.GetTransform().Position()));
}

}  // namespace
}  // namespace Rz::Test
