// Props meeting the tornado: counting, breaking, the pull of the volume and the debris swirl.

#include "GameplayTestSupport.h"
#include "RampageRig.h"
#include "gameplay/DestructionSound.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/PropIndex.h"
#include "gameplay/destruction.h"

using namespace GameplayTest;

// Feeds trigger and collision contacts straight to the prop, volume and sound components, then
// checks broken states, counters and what the fixture recorded: forces, torques, sounds, energy
// and log lines. MakeProp runs one frame before it returns, so a prop has started before its first
// contact. Tests that read the rampage counters build the rig before their props and set the level
// before the contact, since the level decides whether a prop may break. Time moves only through
// the runner, so a check placed right after a contact sees the immediate effect and one placed
// after RunSeconds sees the delayed one.
class PropsTest : public GameplayFixture {
  protected:
    // A prop with two chunks and a hidden part, started.
    destruction* MakeProp(const std::string& name, PropType type, bool withIndex = true) {
        // Only fences get their own tag; cars and huts share "Destructable" and are told apart by
        // their PropIndex.
        Rz::GameObject& prop = Make(name, type == PropType::Fence ? "Fence" : "Destructable");
        auto* d = prop.AddComponent<destruction>();
        if (withIndex) prop.AddComponent<PropIndex>()->propType = type;
        for (int i = 0; i < 2; ++i) {
            Rz::GameObject& chunk = Make(name + "Chunk" + std::to_string(i));
            chunk.GetTransform().SetParent(&prop.GetTransform());
            // Chunks start hidden and the intact part starts shown; breaking swaps the two, which
            // is what the tests look at.
            chunk.SetActive(false);
            d->Chunks.emplace_back(&chunk);
        }
        Rz::GameObject& intact = Make(name + "Intact");
        intact.GetTransform().SetParent(&prop.GetTransform());
        d->HidingObjs.emplace_back(&intact);
        // The frame comes last so that start-up finds the chunk and hiding lists already filled.
        runner.RunFrames(1);
        return d;
    }
    // Counts recorded forces by object name. Searching backwards from position 0 makes it a prefix
    // test, so "Hut" matches HutChunk0 and HutChunk1 but not a name that merely contains
    // "HutChunk".
    int ChunkForces(const std::string& prop) const {
        int n = 0;
        for (auto& f : forces)
            if (f.object.rfind(prop + "Chunk", 0) == 0) ++n;
        return n;
    }
};

TEST_F(PropsTest, CarAtLevelOneStaysIntactAndUncountedHutBreaksAndCounts) {
    auto rig = RampageRig::Build();
    rig.modes->currentLevel = 1;
    auto* car = MakeProp("Car", PropType::Cars);
    auto* hut = MakeProp("Hut", PropType::Huts);

    // Touched twice at level 1: neither the first contact nor a repeat may get past the level
    // gate.
    car->TriggerWith(*rig.trigger);
    car->TriggerWith(*rig.trigger);
    EXPECT_FALSE(car->IsCrushed());
    EXPECT_EQ(rig.modes->CarsCounter, 0);
    EXPECT_TRUE(car->Chunks[0]->ActiveSelf() == false);

    hut->TriggerWith(*rig.trigger);
    EXPECT_TRUE(hut->IsCrushed());
    EXPECT_EQ(rig.modes->HutsCounter, 1);
    EXPECT_FALSE(hut->HidingObjs[0]->ActiveSelf());
    EXPECT_TRUE(hut->Chunks[0]->ActiveSelf());
    EXPECT_EQ(ChunkForces("Hut"), 2);
    // The push is 200 against the chunk's own forward axis, so {0, 0, -200} for an unrotated
    // chunk. It is compared before any frame runs, while the chunk still has the heading it was
    // pushed with.
    EXPECT_EQ(forces[0].value, hut->Chunks[0]->GetTransform().Forward() * -200.f);

    // A car touched too soon stays open: once the tornado has grown, the next touch breaks and
    // counts it (and only once).
    rig.modes->currentLevel = 2;
    car->TriggerWith(*rig.trigger);
    EXPECT_TRUE(car->IsCrushed());
    car->TriggerWith(*rig.trigger);
    EXPECT_EQ(rig.modes->CarsCounter, 1);

    // The broken hut has left the name lookup by 1.1 seconds after the break, so the hut pointer
    // must not be used from here on.
    runner.RunSeconds(1.1);
    EXPECT_EQ(Rz::GameObject::Find("Hut"), nullptr);
}

TEST_F(PropsTest, CollisionsBreakByModeLevelAndSpeed) {
    // To break, a prop needs a "Player" contact faster than 5, and in mode 2 also a level above 0.
    // The bound is strict: 5 fails and 5.5 passes.
    struct Case {
        int mode, level;
        float speed;
        const char* tag;
        bool breaks;
    } cases[] = {
        {2, 0, 50.f, "Player", false},  // Rampage at the first level: never by collision
        {2, 1, 5.f, "Player", false},   // not faster than the strength
        {2, 1, 5.5f, "Player", true},
        {1, 0, 5.5f, "Player", true},  // the car modes have no growth gate
        {1, 0, 50.f, "Untagged", false},
    };
    auto rig = RampageRig::Build();
    for (auto& c : cases) {
        mode = c.mode;
        rig.modes->currentLevel = c.level;
        // A fresh hut for each case, because a broken one stays broken. Earlier huts keep the same
        // name, so the checks go through the pointer and not through a lookup.
        auto* hut = MakeProp("Hut", PropType::Huts);
        Rz::GameObject& other = Make("Other", c.tag);
        hut->CollisionWith(other, c.speed);
        EXPECT_EQ(hut->IsCrushed(), c.breaks)
            << "mode " << c.mode << " level " << c.level << " speed " << c.speed << " " << c.tag;
    }
}

TEST_F(PropsTest, PropWithoutHandlerWarnsAndCountsNothing) {
    // In mode 1 a touch breaks without a level check, so the rig's level is left unset.
    mode = 1;
    auto rig = RampageRig::Build();
    auto* fence = MakeProp("Fence", PropType::Fence);
    // Called directly to reach the missing-handler path, which leaves a warning in the log; the
    // counter must still be 0 after the real break below.
    fence->HandleProps(1, PropType::Fence);
    EXPECT_TRUE(log.Contains("No behavior found for PropType Fence"));
    fence->TriggerWith(*rig.trigger);  // other modes break at once
    EXPECT_TRUE(fence->IsCrushed());
    EXPECT_EQ(rig.modes->FencesCounter, 0);
}

TEST_F(PropsTest, VolumePullsInwardInsideRadiusAndPushesOutBeyond) {
    Rz::GameObject& volume = Make("Volume");
    auto* ex = volume.AddComponent<GameObjectEx>();
    volume.GetTransform().SetPosition({3, 0, 4});

    Rz::GameObject& atCentre = Make("AtCentre");
    atCentre.GetTransform().SetPosition({3, 0, 4});
    // At the exact centre there is no direction to pull in. The expected force has zero sideways
    // parts and only the lift of 15, so the zero-length direction must not turn into NaN.
    ex->TriggerWith(atCentre);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].kind, ForceKind::VelocityChange);
    EXPECT_EQ(forces[0].value, (Rz::Vec3{0, 15, 0}));
    ASSERT_EQ(torques.size(), 1u);
    EXPECT_EQ(torques[0].kind, ForceKind::Acceleration);
    // Only the strength of the spin is fixed; its axis is left open.
    EXPECT_FLOAT_EQ(glm::length(torques[0].value), 100.f);

    Rz::GameObject& far = Make("Far");
    far.GetTransform().SetPosition({13, 0, 4});  // 10 away along +x
    ex->TriggerWith(far);
    ASSERT_EQ(forces.size(), 2u);
    // Direction to the centre is -x; (1 - 10/5) * 5 = -5 turns it outward.
    EXPECT_NEAR(forces[1].value.x, 5.f, 1e-5);
    EXPECT_NEAR(forces[1].value.y, 15.f, 1e-5);
    EXPECT_NEAR(forces[1].value.z, 0.f, 1e-5);

    // A zone volume of the roaming tornado does not pull; a body without a rigid body neither.
    volume.SetTag("Dead Zone");
    int dead = 0;
    GameplayPorts::Get().DeadZoneCollideEvent = [&](Rz::GameObject&) { ++dead; };
    ex->TriggerWith(far);
    EXPECT_EQ(forces.size(), 2u);
    EXPECT_EQ(dead, 1);
}

TEST_F(PropsTest, TwirlAxesAreTheFourWorldDirections) {
    // The index picks the axis, so the order is part of the contract: down, forward, left, right.
    // Up and backward are not among them.
    EXPECT_EQ(GameObjectEx::TwirlAxis(0), (Rz::Vec3{0, -1, 0}));
    EXPECT_EQ(GameObjectEx::TwirlAxis(1), (Rz::Vec3{0, 0, 1}));
    EXPECT_EQ(GameObjectEx::TwirlAxis(2), (Rz::Vec3{-1, 0, 0}));
    EXPECT_EQ(GameObjectEx::TwirlAxis(3), (Rz::Vec3{1, 0, 0}));
}

TEST_F(PropsTest, TwoPropsWithinFifteenSecondsGiveOneSwirl) {
    Rz::GameObject& swirlTemplate = Make("Swirl");
    swirlTemplate.SetActive(false);
    Rz::GameObject& volume = Make("Volume");
    auto* ex = volume.AddComponent<GameObjectEx>();
    ex->depriPrefab = &swirlTemplate;
    // Swirls are counted as children of the volume. The template sits outside it and never adds to
    // the count.
    auto swirls = [&] { return volume.GetTransform().ChildCount(); };

    ex->TriggerWith(Make("Hut1", "Destructable"));
    runner.RunSeconds(5);
    // Five seconds in, the first swirl still blocks new ones, for a second hut as well as for a
    // fence.
    ex->TriggerWith(Make("Hut2", "Destructable"));
    ex->TriggerWith(Make("Fence", "Fence"));
    EXPECT_EQ(swirls(), 1);
    // 5 + 10.2 = 15.2 seconds since the first contact, just past the fifteen-second guard.
    runner.RunSeconds(10.2);  // the swirl is gone and the guard has cleared
    EXPECT_EQ(swirls(), 0);
    EXPECT_FALSE(ex->SpawnOnce);
    ex->TriggerWith(Make("Hut3", "Destructable"));
    EXPECT_EQ(swirls(), 1);
    // No frame has run since this swirl appeared, so its yaw was given at the spawn and not gained
    // by turning.
    float yaw = volume.GetTransform().GetChild(0)->LocalEulerAngles().y;
    EXPECT_GE(yaw, 39.5f);
}

TEST_F(PropsTest, GroundRingIsDrawnAfterThreeSecondsAndCloses) {
    std::vector<Rz::Vec3> drawn;
    GameplayPorts::Get().DrawLine = [&](Rz::GameObject&, const std::vector<Rz::Vec3>& pts, float,
                                        const std::string&) { drawn = pts; };
    Rz::GameObject& volume = Make("Volume");
    auto* ex = volume.AddComponent<GameObjectEx>();
    ex->radius = 7;
    runner.RunSeconds(2.9);
    EXPECT_TRUE(drawn.empty());
    runner.RunSeconds(0.2);
    EXPECT_TRUE(log.Contains("Start method circle"));
    // One point per degree from 0 to 360 makes 361. Point 0 lies at +z and point 90 at +x, both 7
    // away, and point 360 falls on point 0 to close the ring.
    ASSERT_EQ(drawn.size(), 361u);
    EXPECT_NEAR(drawn[0].z, 7.f, 1e-5);
    EXPECT_NEAR(drawn[90].x, 7.f, 1e-5);
    EXPECT_NEAR(glm::length(drawn[360] - drawn[0]), 0.f, 1e-4);
}

TEST_F(PropsTest, TutorialCrushBreaksFenceAtOnce) {
    tutMode = 1;  // RerizorTutorial
    mode = 5;
    auto* fence = MakeProp("Fence", PropType::Fence);
    Rz::GameObject& volume = Make("Volume");
    // The contact goes to the volume, not to the fence, and no frame runs before the check: the
    // volume itself must break the fence within the call.
    volume.AddComponent<GameObjectEx>()->TriggerWith(fence->GetGameObject());
    EXPECT_TRUE(fence->IsCrushed());
}

TEST_F(PropsTest, FenceSoundIsHeardAtMostEveryHalfSecond) {
    Make("HutSound", "HutDestroySound");
    Make("FenceSound", "FenceHitSound");
    Rz::GameObject& tornado = Make("Tornado");
    auto* sound = tornado.AddComponent<DestructionSound>();
    Rz::GameObject& fence = Make("F", "Fence");
    Rz::GameObject& hut = Make("H", "Destructable");
    // The sound objects must exist before this frame, in which the component starts.
    runner.RunFrames(1);
    sound->ContactWith(fence);
    sound->ContactWith(fence);
    sound->ContactWith(hut);
    sound->ContactWith(hut);
    runner.RunSeconds(0.6);
    sound->ContactWith(fence);
    // The second fence contact is dropped, both hut contacts play since huts have no such limit,
    // and the fence is heard again after 0.6 seconds.
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"FenceSound", "HutSound", "HutSound", "FenceSound"}));
}

// Parked cars and windmills are energy sources: breaking one adds one step, once, however many
// times a collision breaks it again; a fence adds none.
TEST_F(PropsTest, EnergySourcesAddOneStepPerBrokenProp) {
    auto rig = RampageRig::Build();
    rig.modes->currentLevel = 2;
    auto* car = MakeProp("ParkedCar", PropType::Cars);
    // Set after the prop has started, so the flag has to be read when the prop breaks.
    car->givesEnergy = true;
    auto* fence = MakeProp("Fence", PropType::Fence);
    car->TriggerWith(*rig.trigger);
    // Fast enough to break an intact car, so the energy staying at 1 shows that trigger and
    // collision share one guard.
    car->CollisionWith(*rig.trigger, 50.f);
    fence->TriggerWith(*rig.trigger);
    EXPECT_TRUE(car->IsCrushed());
    EXPECT_TRUE(fence->IsCrushed());
    EXPECT_EQ(energy, 1);
}
