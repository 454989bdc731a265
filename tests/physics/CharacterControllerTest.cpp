/*
 * Pushes a capsule around with Move() and checks where the ground, walls, steps and ramps stop it,
 * and what it does to triggers and falling bodies. Move() takes a distance for one call, not a
 * speed, so the expected positions follow from the number of calls times the step. The tests
 * supply the downward part themselves. The runner is stepped just in the trigger and ball tests,
 * which need contacts reported or a body to fall.
 */
#include "platform/physics/CharacterController.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

class MoverTest : public PhysicsTest {
  protected:
    // The position is the middle of the capsule. With height 2 and radius 0.5 it stands at y = 1
    // on the ground and stops 0.5 short of a wall.
    CharacterController* MakeMover(Vec3 position) {
        GameObject& go = GameObject::Create("Mover");
        go.GetTransform().SetPosition(position);
        auto* cc = go.AddComponent<CharacterController>();
        cc->SetHeight(2);
        cc->SetRadius(0.5f);
        return cc;
    }
};

TEST_F(MoverTest, FallsToTheGroundAndReportsIt) {
    MakeGround();
    auto* cc = MakeMover({0, 3, 0});
    EXPECT_FALSE(cc->IsGrounded());
    // Falling from y = 3 to 1 takes about 10 moves of 0.2; the limit of 60 just ends the loop if
    // the ground is never reported.
    for (int i = 0; i < 60 && !cc->IsGrounded(); ++i)
        cc->Move({0, -0.2f, 0});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(cc->GetTransform().Position().y, 1, 0.05f);
    EXPECT_TRUE(cc->LastCollisionFlags() & CollidedBelow);
}

TEST_F(MoverTest, StopsAtAWallAndSlidesAlongIt) {
    MakeGround();
    MakeBox("Wall", {5, 2, 0}, {1, 4, 20});  // face at x = 4.5
    auto* cc = MakeMover({0, 1, 0});
    // Unblocked, 100 moves of 0.1 would reach x = 10. The face at 4.5 less the radius gives 4.
    for (int i = 0; i < 100; ++i)
        cc->Move({0.1f, -0.05f, 0});
    EXPECT_NEAR(cc->GetTransform().Position().x, 4, 0.05f);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_TRUE(cc->LastCollisionFlags() & CollidedSides);

    // A diagonal push into the wall keeps the along-the-wall part.
    for (int i = 0; i < 20; ++i)
        cc->Move({0.1f, -0.05f, 0.1f});
    EXPECT_NEAR(cc->GetTransform().Position().x, 4, 0.05f);
    // 20 moves of 0.1 along z make 2, so the wall may take nothing from that part.
    EXPECT_NEAR(cc->GetTransform().Position().z, 2, 0.1f);
}

TEST_F(MoverTest, ClimbsAStepButNotAWall) {
    MakeGround();
    MakeBox("Step", {3, 0.1f, 0}, {2, 0.2f, 4});   // 0.2 high: under stepOffset 0.3
    MakeBox("Ledge", {3, 0.3f, 8}, {2, 0.6f, 4});  // 0.6 high: too high
    auto* cc = MakeMover({0, 1, 0});
    for (int i = 0; i < 40; ++i)
        cc->Move({0.1f, -0.1f, 0});
    // The step covers x = 2 to 4, so after 40 moves the capsule is on top of it, 0.2 above its
    // usual height of 1.
    EXPECT_GT(cc->GetTransform().Position().x, 3.5f);
    EXPECT_NEAR(cc->GetTransform().Position().y, 1.2f, 0.05f);

    cc->GetTransform().SetPosition({0, 1, 8});
    for (int i = 0; i < 40; ++i)
        cc->Move({0.1f, -0.1f, 0});
    // The ledge's face is at x = 2, and the radius keeps the middle at 1.5.
    EXPECT_NEAR(cc->GetTransform().Position().x, 1.5f, 0.05f);
}

TEST_F(MoverTest, WalksUpGentleSlopesButNotSteepOnes) {
    MakeGround();
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{25, true}, Case{60, false}}) {
        // The second ramp stands 20 away in z, clear of the first ramp and its mover, which stay
        // in the scene.
        const float z = c.climbs ? 0.f : 20.f;
        GameObject& ramp = MakeBox("Ramp", {6, 0, z}, {8, 0.2f, 4});
        ramp.GetTransform().SetRotation(Math::Euler(0, 0, c.degrees));  // rising towards +x
        auto* cc = MakeMover({0, 1, z});
        for (int i = 0; i < 80; ++i) {  // as the tornado moves: across, then its own gravity
            cc->Move({0.1f, 0, 0});
            if (!cc->IsGrounded()) cc->Move({0, -0.2f, 0});
        }
        const Vec3 p = cc->GetTransform().Position();
        if (c.climbs) {  // 8 m along, up on the ramp (its surface is about 1 m high there)
            EXPECT_GT(p.x, 7.5f) << c.degrees;
            EXPECT_GT(p.y, 1.9f) << c.degrees;
        } else {  // held at the foot, not on the face
            // The 60 degree face comes out of the ground at about x = 5.9, so getting past 6 would
            // mean standing on it.
            EXPECT_LT(p.x, 6) << c.degrees;
            EXPECT_LT(p.y, 1.3f) << c.degrees;
        }
    }
}

TEST_F(MoverTest, SetsOffTriggersLikeABody) {
    MakeGround();
    GameObject& zone = MakeBox("Zone", {5, 1, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone.AddComponent<ContactRecorder>();
    auto* cc = MakeMover({0, 1, 0});
    auto* moverLog = cc->GetGameObject().AddComponent<ContactRecorder>();
    // The zone covers x = 4 to 6 and the moves run to about 10, so the capsule goes in once and
    // out once. A frame after each move lets the contacts be reported.
    for (int i = 0; i < 100; ++i) {
        cc->Move({0.1f, -0.05f, 0});
        runner.RunFrames(1);
    }
    EXPECT_GT(cc->GetTransform().Position().x, 9);  // triggers do not block
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(log->triggerExit, 1);
    EXPECT_EQ(moverLog->triggerEnter, 1);
}

TEST_F(MoverTest, DynamicBodiesBumpIntoIt) {
    MakeGround();
    auto* cc = MakeMover({0, 1, 0});
    GameObject& ball = MakeBall("Ball", {0, 4, 0}, 0.3f, 1);
    runner.RunSeconds(1.5);
    // The capsule's top is at y = 2. Without it the ball would lie on the ground at 0.3.
    EXPECT_GT(ball.GetTransform().Position().y, 2);  // resting on (or rolling off) the capsule
    (void)cc;
}

}  // namespace
}  // namespace Rz::Test
