#include "platform/physics/CharacterController.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyOfTheirParent) {
    MakeGround();
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({0, 3, 0});
    auto* cartLog = cart.AddComponent<ContactRecorder>();
    GameObject& hull = GameObject::Create("Hull");
    hull.GetTransform().SetParent(&cart.GetTransform());
    hull.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto* box = hull.AddComponent<BoxCollider>();
    auto* hullLog = hull.AddComponent<ContactRecorder>();
    auto* rb = cart.AddComponent<Rigidbody>();  // after the collider: it adopts it
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    runner.RunSeconds(2);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0, 0.05f);  // hull bottom on the ground
    EXPECT_NEAR(hull.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(hullLog->collisionEnter, 1);
    EXPECT_EQ(cartLog->collisionEnter, 1);  // told on the body's object too
    EXPECT_EQ(cartLog->lastOther, "Ground");

    // Moving the child within the body reshapes the body: with the hull 1 m higher on the
    // cart, the cart settles 1 m lower.
    hull.GetTransform().SetLocalPosition({0, 1.5f, 0});
    runner.RunSeconds(1.5);
    EXPECT_NEAR(cart.GetTransform().Position().y, -1, 0.05f);

    // Without the body the hull stays where it is, as a static collider.
    Destroy(*rb);
    runner.RunFrames(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 1, 0.05f);  // hull top: its centre at 0.5
}

TEST_F(PhysicsTest, TriggerCarriedByAMoverMeetsStaticColliders) {
    MakeGround();
    MakeBox("Fence", {4, 2, 0}, {0.2f, 4, 3});  // static, no body
    GameObject& tornado = GameObject::Create("Tornado");
    tornado.GetTransform().SetPosition({0, 1, 0});
    auto* mover = tornado.AddComponent<CharacterController>();
    GameObject& volume = MakeBall("Volume", {0, 1, 0}, 1.5f);
    volume.GetTransform().SetParent(&tornado.GetTransform());
    volume.GetTransform().SetLocalPosition({0, 1.6f, 0});  // clear of the ground
    volume.GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* log = volume.AddComponent<ContactRecorder>();
    for (int i = 0; i < 80; ++i) {
        mover->Move({0.05f, -0.05f, 0});  // towards the fence, until it stops there
        runner.RunFrames(1);
    }
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(log->lastOther, "Fence");
    EXPECT_NEAR(tornado.GetTransform().Position().x, 3.4f, 0.05f);  // fence face less radius
}

// Nothing but the step moves anything here: the world must still carry the trigger along with
// its falling body and take in a layer set while everything is at rest.
TEST_F(PhysicsTest, AWorldThatOnlyTheStepMovesStillFollowsCarriedTriggersAndLayers) {
    MakeGround();
    MakeBox("Pad", {3, 0.25f, 0}, {1, 0.5f, 1});
    GameObject& crate = MakeBox("Crate", {0, 4, 0}, {1, 1, 1}, 1);
    GameObject& sensor = MakeBall("Sensor", {3, 4.3f, 0}, 0.4f);  // its top above the pad's
    sensor.GetTransform().SetParent(&crate.GetTransform());
    sensor.GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* log = sensor.AddComponent<ContactRecorder>();
    runner.RunFrames(90);
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(log->lastOther, "Pad");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, INFINITY, hit, 1 << 0));
    EXPECT_EQ(hit.transform, &sensor.GetTransform());
    sensor.SetLayer(5);
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, INFINITY, hit, 1 << 0));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Pad");
}

}  // namespace
}  // namespace Rz::Test
