/*
 * Builds small scenes through the PhysicsTest helpers, steps them, and checks which contact
 * callbacks arrive, on which side and how often. Most tests share one path: create colliders,
 * attach a ContactRecorder before the contact should occur, run the simulation, then read the
 * recorder's counters. The later tests change the world in mid-contact by switching layers, flags,
 * radii, activity and listeners, and expect enter and exit to stay paired with the real touches.
 * The last ones run a separate Bullet world alongside and use Smasher to create and destroy
 * objects from within callbacks.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

// The zone spans y 4.5 to 5.5, so the ball of radius 0.25 touches it at centre height 5.75, about
// 0.8 s into the fall, and is clear at 4.25, about 1 s in. The 2.5 s run therefore covers the
// whole passage.
TEST_F(PhysicsTest, TriggerReportsEnterOnceAndExitOnceToBothSides) {
    GameObject& zone = MakeBox("Zone", {0, 5, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone.AddComponent<ContactRecorder>();
    GameObject& ball = MakeBall("Ball", {0, 9, 0}, 0.25f, 1);
    auto* ballLog = ball.AddComponent<ContactRecorder>();
    runner.RunSeconds(2.5);  // falls through the zone and on
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_GT(zoneLog->triggerStay, 0);
    EXPECT_EQ(zoneLog->lastOther, "Ball");
    EXPECT_EQ(ballLog->triggerEnter, 1);
    EXPECT_EQ(ballLog->triggerExit, 1);
    EXPECT_EQ(ballLog->lastOther, "Zone");
    EXPECT_EQ(zoneLog->collisionEnter + ballLog->collisionEnter, 0);
    EXPECT_LT(ball.GetTransform().Position().y, 0);  // a trigger does not stop anything
}

// The zone has no Rigidbody, so its motion comes from transform writes alone. With radius 1 it
// overlaps the crate from x = 3.5 to 6.5 and the wall from 8.5 to 11.5, and it dips into the
// ground all the way. The single enter, with the crate as last partner, shows that neither static
// was reported.
TEST_F(PhysicsTest, StaticTriggerMovedByCodeReportsAgainstBodiesButNotStatics) {
    MakeGround();
    MakeBox("Wall", {10, 1, 0}, {1, 2, 1});  // static: never reported
    GameObject& crate = MakeBox("Crate", {5, 0.5f, 0}, {1, 1, 1}, 1);
    crate.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& zone = MakeBall("Zone", {0, 0.5f, 0}, 1);
    zone.GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* log = zone.AddComponent<ContactRecorder>();
    for (int i = 0; i < 120; ++i) {  // glide the zone along x by direct placement
        // One frame follows each placement so that the overlap is examined at every 0.1 m; a
        // single jump from 0 to 11.9 would pass over the crate unseen.
        zone.GetTransform().SetPosition({0.1f * i, 0.5f, 0});
        runner.RunFrames(1);
    }
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(log->triggerExit, 1);
    EXPECT_EQ(log->lastOther, "Crate");
}

TEST_F(PhysicsTest, CollisionReportsTheImpactSpeedToBothSides) {
    GameObject& ground = MakeGround();
    auto* groundLog = ground.AddComponent<ContactRecorder>();
    const float drop = 5;  // height of the ball's bottom above the ground
    GameObject& ball = MakeBall("Ball", {0, drop + 0.5f, 0}, 0.5f, 2);
    auto* ballLog = ball.AddComponent<ContactRecorder>();
    runner.RunSeconds(1.5);
    ASSERT_EQ(ballLog->collisionEnter, 1);
    ASSERT_EQ(groundLog->collisionEnter, 1);
    // A free fall of 5 m ends at sqrt(2 * 9.81 * 5), about 9.9 m/s, after roughly 1 s. The 6%
    // margin, about 0.6 m/s, absorbs the error of integrating in discrete steps.
    const float expected = std::sqrt(2 * 9.81f * drop);
    EXPECT_NEAR(glm::length(ballLog->lastRelativeVelocity), expected, 0.06f * expected);
    // Relative velocity is the other side's minus one's own: for the ball that is 0 - (-9.9), so
    // positive, and for the ground the sign flips.
    EXPECT_GT(ballLog->lastRelativeVelocity.y, 0);  // the ground rises towards the ball
    EXPECT_LT(groundLog->lastRelativeVelocity.y, 0);
    EXPECT_EQ(ballLog->lastOther, "Ground");
    EXPECT_GT(ballLog->lastContactCount, 0);
    EXPECT_GT(ballLog->lastNormal.y, 0.9f);     // from the ground towards the ball
    EXPECT_LT(groundLog->lastNormal.y, -0.9f);  // and the other way for the ground
}

TEST_F(PhysicsTest, CollisionExitWhenBodyLeaves) {
    MakeGround();
    GameObject& ball = MakeBall("Ball", {0, 0.5f, 0}, 0.5f, 1);
    auto* log = ball.AddComponent<ContactRecorder>();
    runner.RunSeconds(0.3);
    EXPECT_EQ(log->collisionEnter, 1);
    // Launched at 8 m/s, the ball is about 2.8 m up after 0.5 s and would not land before 1.6 s,
    // so no second touch can blur the count.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    runner.RunSeconds(0.5);
    EXPECT_EQ(log->collisionExit, 1);
}

// Runs the four combinations of ignored pair and trigger flag. Ignoring must win over both kinds
// of contact: no callback at all and no support either.
TEST_F(PhysicsTest, IgnoredLayerPairHasNoContactsAtAll) {
    struct Case {
        bool ignore;
        bool trigger;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        // Each case gets its own engine and world, so an ignored pair does not carry over into the
        // next. MakeBox and MakeBall take no engine, so the scene depends on GameObject::Create
        // using the engine constructed last.
        Engine local;
        HeadlessRunner run(local);
        auto& w = local.AddModule(std::make_unique<PhysicsWorld>());
        if (c.ignore) w.IgnoreLayerCollision(13, 14);
        // Asked with the layers swapped, because the setting belongs to the unordered pair.
        EXPECT_EQ(w.GetIgnoreLayerCollision(14, 13), c.ignore);
        GameObject& building = MakeBox("Building", {0, 1, 0}, {4, 2, 4});
        building.SetLayer(13);
        building.GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        auto* buildingLog = building.AddComponent<ContactRecorder>();
        GameObject& player = MakeBall("Player", {0, 4, 0}, 0.5f, 1);
        player.SetLayer(14);
        auto* playerLog = player.AddComponent<ContactRecorder>();
        run.RunSeconds(1.5);
        const int contacts = buildingLog->triggerEnter + buildingLog->collisionEnter +
                             playerLog->triggerEnter + playerLog->collisionEnter;
        // Two means one enter on each side, as trigger or as collision depending on the case.
        EXPECT_EQ(contacts, c.ignore ? 0 : 2) << c.ignore << c.trigger;
        // The building's top is at y = 2, so a supported ball of radius 0.5 rests at 2.5. An
        // unsupported one is far below that after 1.5 s.
        const bool restsOnTop = player.GetTransform().Position().y > 2.4f;
        EXPECT_EQ(restsOnTop, !c.ignore && !c.trigger) << c.ignore << c.trigger;
    }
}

TEST_F(PhysicsTest, IgnoringLayersLaterSeparatesBodiesAlreadyTouching) {
    MakeGround().SetLayer(13);
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    box.SetLayer(14);
    runner.RunSeconds(0.5);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    // The box already has a live contact with the ground here, so the new setting must also drop
    // existing pairs. Unsupported, it falls about 1.2 m in the next 0.5 s, from 0.5 to below 0.
    Physics::IgnoreLayerCollision(13, 14);
    runner.RunSeconds(0.5);
    EXPECT_LT(box.GetTransform().Position().y, 0);
}

// Takes the floor from solid to trigger, to disabled, and back to solid, with the same box as the
// probe. Each change has to reach a collider that is already in the world.
TEST_F(PhysicsTest, TriggerFlagAndEnableSwitchAtRunTime) {
    GameObject& floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    runner.RunSeconds(0.5);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    auto* floorCollider = floor.GetComponent<BoxCollider>();
    floorCollider->SetIsTrigger(true);
    runner.RunSeconds(0.3);
    // Falling for 0.3 s covers about 0.44 m, which brings the box from 0.5 to near 0.06.
    EXPECT_LT(box.GetTransform().Position().y, 0.2f);
    floorCollider->SetIsTrigger(false);
    floorCollider->SetEnabled(false);
    box.GetComponent<Rigidbody>()->SetPosition({0, 2, 0});
    runner.RunSeconds(1);
    EXPECT_LT(box.GetTransform().Position().y, -1);
    floorCollider->SetEnabled(true);
    box.GetComponent<Rigidbody>()->SetPosition({0, 2, 0});
    // Clears the speed gathered during the previous fall, so the box drops the last 1.5 m from
    // rest and has time to settle.
    box.GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    runner.RunSeconds(1.5);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
}

// The prop's near face is at x = 2.5: out of reach at radius 1, inside at radius 3. Neither object
// moves, so enter and exit can come only from the change of radius.
TEST_F(PhysicsTest, GrowingSphereTriggerCatchesBodiesNowInReach) {
    GameObject& zone = MakeBall("Zone", {0, 0, 0}, 1);
    auto* sphere = zone.GetComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    auto* log = zone.AddComponent<ContactRecorder>();
    GameObject& prop = MakeBox("Prop", {3, 0, 0}, {1, 1, 1}, 1);
    prop.GetComponent<Rigidbody>()->SetIsKinematic(true);
    runner.RunSeconds(0.2);
    EXPECT_EQ(log->triggerEnter, 0);
    sphere->SetRadius(3);
    runner.RunSeconds(0.2);
    EXPECT_EQ(log->triggerEnter, 1);
    sphere->SetRadius(1);
    runner.RunSeconds(0.2);
    EXPECT_EQ(log->triggerExit, 1);
}

// Both boxes lie inside the zone from the start. Deactivating A raises the exit count to 1, and
// destroying B must leave it there.
TEST_F(PhysicsTest, DisabledPartnerIsReportedAsLeftButADestroyedOneIsNot) {
    GameObject& zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone.AddComponent<ContactRecorder>();
    GameObject& a = MakeBox("A", {0, 0, 0}, {1, 1, 1}, 1);
    GameObject& b = MakeBox("B", {1, 0, 0}, {1, 1, 1}, 1);
    for (GameObject* go : {&a, &b})
        go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    runner.RunSeconds(0.1);
    EXPECT_EQ(log->triggerEnter, 2);
    a.SetActive(false);
    runner.RunSeconds(0.1);
    EXPECT_EQ(log->triggerExit, 1);
    EXPECT_EQ(log->lastOther, "A");
    Destroy(b);
    runner.RunSeconds(0.1);
    EXPECT_EQ(log->triggerExit, 1);
}

// Follows one unbroken touch while its listeners change. A recorder that joins when nobody was
// listening gets an enter, whereas one that joins a touch already being reported gets only the
// later exit.
TEST_F(PhysicsTest, ListenerAddedDuringATouchHearsItAndOneRemovedHearsNoMore) {
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    runner.RunSeconds(0.5);  // resting, nobody listening
    auto* log = box.AddComponent<ContactRecorder>();
    runner.RunSeconds(0.2);
    EXPECT_EQ(log->collisionEnter, 1);
    EXPECT_EQ(log->lastOther, "Ground");
    // Added before the box's recorder goes, so the touch has a listener throughout and is not
    // announced afresh. The pointer log is not read after the Destroy below.
    auto* groundLog = ground.AddComponent<ContactRecorder>();
    Destroy(*log);
    runner.RunSeconds(0.2);
    EXPECT_EQ(groundLog->collisionEnter, 0);  // the touch went on: no new enter
    box.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    runner.RunSeconds(0.5);
    EXPECT_EQ(groundLog->collisionExit, 1);
}

// Bullet's contact callbacks are the process's: a Bullet world of somebody else's beside ours
// neither reaches our listeners nor disturbs our contacts.
TEST_F(PhysicsTest, AnotherBulletWorldInTheProcessStaysApart) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld other(&dispatcher, &broadphase, &solver, &config);
    other.setGravity(btVector3(0, -9.81f, 0));
    // Bullet box shapes take half extents, so the floor is 1 m thick around the origin with its
    // top at 0.5, and the 1 m cube comes to rest at y = 1.
    btBoxShape floorShape(btVector3(5, 0.5f, 5)), cubeShape(btVector3(0.5f, 0.5f, 0.5f));
    // Mass 0 makes a Bullet body static.
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    btVector3 inertia;
    cubeShape.calculateLocalInertia(1, inertia);
    btRigidBody cube(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &cubeShape, inertia));
    cube.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
    other.addRigidBody(&floor);
    other.addRigidBody(&cube);

    MakeGround();
    GameObject& ball = MakeBall("Ball", {0, 2, 0}, 0.5f, 1);
    auto* log = ball.AddComponent<ContactRecorder>();
    for (int i = 0; i < 60; ++i) {
        // With maxSubSteps at 0 Bullet takes exactly one step of the given length, so both worlds
        // advance in turn inside the loop.
        other.stepSimulation(1.f / 60, 0, 1.f / 60);
        runner.RunFrames(1);
    }
    EXPECT_EQ(log->collisionEnter, 1);
    EXPECT_NEAR(cube.getWorldTransform().getOrigin().y(), 1, 0.05f);  // it landed there too
    // The bodies are declared after the world and so are destroyed before it. They must be taken
    // out first, or the world's destructor would reach bodies that no longer exist.
    other.removeRigidBody(&cube);
    other.removeRigidBody(&floor);
}

// Destroys what it touches and drops a new body in its place, from inside the callback.
class Smasher : public Behaviour {
    RZ_COMPONENT(Smasher)
    int spawned = 0;
    // Changes the world in three ways during contact reporting: it destroys the partner, disables
    // its collider and adds a new body. The partner is still read after Destroy, so this relies on
    // destruction being deferred.
    void OnCollisionEnter(const Collision& c) override {
        if (!c.gameObject->CompareTag("Destructable")) return;
        Destroy(*c.gameObject);
        c.collider->SetEnabled(false);
        // The shard gets no tag, so a Smasher that meets it returns at the first check and the
        // chain of spawning ends there.
        GameObject& shard = GameObject::Create("Shard");
        shard.GetTransform().SetPosition(c.transform->Position() + Vec3(0, 3, 0));
        shard.AddComponent<SphereCollider>()->SetRadius(0.2f);
        shard.AddComponent<Rigidbody>();
        ++spawned;
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.CompareTag("Destructable")) Destroy(other.GetGameObject());
    }
};

TEST_F(PhysicsTest, ObjectsCreatedAndDestroyedInsideCallbacksAreSafe) {
    MakeGround();
    // The hammer's top is at y = 1 and reaches to x = 10 on either side, so the props, spread from
    // x = -8 to 7.2 and starting at y = 2 to 3, come down on it.
    GameObject& hammer = MakeBox("Hammer", {0, 0.5f, 0}, {20, 1, 20}, 1);
    hammer.GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* smasher = hammer.AddComponent<Smasher>();
    for (int i = 0; i < 20; ++i) {
        GameObject& prop =
            MakeBox("Prop", {-8.f + i * 0.8f, 2 + 0.5f * (i % 3), 0}, {0.5f, 0.5f, 0.5f}, 1);
        prop.SetTag("Destructable");
        prop.AddComponent<Smasher>();  // props also smash each other
    }
    GameObject& zone = MakeBox("Zone", {0, 8, 0}, {30, 2, 30});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<Smasher>();
    runner.RunSeconds(3);
    // Only a lower bound is checked, since props may also be smashed by each other and then count
    // on another Smasher.
    EXPECT_GE(smasher->spawned, 1);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Destructable").empty());
}

}  // namespace
}  // namespace Rz::Test
