// The storm hazards of the car scenes on a level controller built in code: wandering tornadoes
// and their sensing, the shared warning popup, the stone rain and its whirl, the stuck-car
// reset, the mud probe, and the chaser handlers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay/CarUpright.h"
#include "gameplay/ChaserHandlers.h"
#include "gameplay/DetectionManager.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/MudDetection.h"
#include "gameplay/RerizorHitPlayer.h"
#include "gameplay/RerizorSpawner.h"
#include "gameplay/Rerizor_AI.h"
#include "gameplay/StonesSpawner.h"
#include "gameplay/TornedoBehaviourScript.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/packages/CarController.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/OffScreenIndicator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/services/Device.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using LevelTest::GameMode;
using LevelTest::GameState;

// Builds the car scenes' hazards in code and runs them on the physics and navigation modules,
// checking what reaches the player, the warning popup and the level state. Start opens a mode and
// creates the managers and the tagged car, so cases that need these call it before adding a
// hazard. Timed effects are checked by running to just before and just after the expected moment.
// Several cases call the hit and trigger handlers directly, which tests their rules apart from
// physics, while others let bodies fall or drive.
constexpr int kCarLayer = 8;

class StormHazardsTest : public LevelTest::LevelFixture {
  protected:
    StormHazardsTest() {
        // Modules and port bindings go in before any test object exists, so components find them
        // in place when they start.
        engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
        engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
        GameplayBindings::Bind(GameplayPorts::Get());  // the gameplay's calls, to the engine
    }

    // Sets modes, alert, rampageUi and player, which are null until then. The popup starts hidden,
    // so a later visible state must come from a detection.
    void Start(GameMode mode = GameMode::RerizorChaser) {
        OpenMode(mode);
        Rz::GameObject& holder = Obj("CarModesManager");
        modes = holder.AddComponent<ModesManager>();
        alert = &Obj("AlertPopup", hud, false);
        modes->AlertPopup = alert;
        rampageUi = &Obj("RampageUI", hud);
        modes->RampageUIGameObject = rampageUi;
        holder.AddComponent<DetectionManager>();
        player = &Obj("PlayerCar");
        player->SetTag("Player");
        player->SetLayer(kCarLayer);
        player->AddComponent<Rz::BoxCollider>()->SetSize({2, 1, 4});
        auto* body = player->AddComponent<Rz::Rigidbody>();
        // Without gravity the car stays at the position a test gives it, even with no ground
        // below.
        body->SetUseGravity(false);
    }
    // A tornado that only senses and hits. It has no movement component, so distances to the car
    // change only when the test moves the car.
    Rz::GameObject& Wanderer(Rz::Vec3 at) {
        Rz::GameObject& w = Obj("Wanderer");
        w.GetTransform().SetPosition(at);
        auto* hit = w.AddComponent<RerizorHitPlayer>();
        hit->detectionRadius = 30;
        // A mask with one bit per layer: 1 << 8 is 256, the layer Start puts the car on. A
        // different layer on either side would leave the car unseen.
        hit->playerLayer = 1 << kCarLayer;
        return w;
    }
    void Ground() {
        Rz::GameObject& g = Obj("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top at y 0.
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<Rz::BoxCollider>()->SetSize({400, 1, 400});
    }

    // Filled by Start and not owned here; the objects belong to the scene.
    ModesManager* modes = nullptr;
    Rz::GameObject* alert = nullptr;
    Rz::GameObject* rampageUi = nullptr;
    Rz::GameObject* player = nullptr;
};

TEST_F(StormHazardsTest, TheWarningShowsOnceAndHidesOnlyWhenEveryTornadoHasLostThePlayer) {
    Start();
    Rz::GameObject& a = Wanderer({0, 0, 0});
    Rz::GameObject& b = Wanderer({10, 0, 0});
    a.GetComponent<RerizorHitPlayer>()->Initialize(player);
    b.GetComponent<RerizorHitPlayer>()->Initialize(player);
    EXPECT_TRUE(log.Contains("Player Initialized PlayerCar"));
    player->GetTransform().SetPosition({5, 0, 0});
    runner.RunSeconds(0.4);
    EXPECT_TRUE(alert->ActiveSelf());
    // The car is 5 units from both tornadoes, so each counts once towards the one shared popup.
    EXPECT_EQ(DetectionManager::Instance()->detectionCount, 2);
    // Out of a's reach, still in b's.
    player->GetTransform().SetPosition({38, 0, 0});
    // At x 38 the car is 38 from a, beyond its radius of 30, but only 28 from b. One loss takes
    // the count from 2 to 1, and the popup has to stay until it reaches 0.
    runner.RunSeconds(0.4);
    EXPECT_EQ(DetectionManager::Instance()->detectionCount, 1);
    EXPECT_TRUE(alert->ActiveSelf());
    player->GetTransform().SetPosition({200, 0, 0});
    runner.RunSeconds(0.4);
    EXPECT_EQ(DetectionManager::Instance()->detectionCount, 0);
    EXPECT_FALSE(alert->ActiveSelf());
    // The count never goes below zero.
    DetectionManager::Instance()->PlayerLost();
    // From -1 the next detection would only bring the count back to 0, and the warning would be
    // missed.
    EXPECT_EQ(DetectionManager::Instance()->detectionCount, 0);
}

TEST_F(StormHazardsTest, AWanderingTornadosTouchLosesTheLevelOnceAndEndsScoring) {
    Start();
    Rz::GameObject& w = Wanderer({0, 0, 0});
    auto* hit = w.GetComponent<RerizorHitPlayer>();
    const int vibrations = Rz::Device::VibrateCount();
    hit->HitBy(*player);
    hit->HitBy(*player);  // a second touch before the loss
    // The second touch still vibrates; only the loss has to stay single.
    EXPECT_EQ(Rz::Device::VibrateCount(), vibrations + 2);
    runner.RunSeconds(1.5);
    // The loss follows the touch with a delay: not yet at 1.5 seconds, done by 2.5.
    EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
    runner.RunSeconds(1.0);
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    runner.RunSeconds(1.0);
    // The log line shows that the loss was asked for again, which fits the two touches.
    EXPECT_TRUE(log.Contains("Game loose is being called multiple times !"));
    // Scoring ended with the loss: a full target afterwards starts no second ending.
    EXPECT_TRUE(gc->IsGameEnd());
    gc->InitializeTargetScore();
    // The number of status checks is the witness: after the end, no further point may reach the
    // check that could finish the level a second time.
    const int checks = gc->checkLevelStatusCalls;
    for (int i = 0; i < 1750; ++i)
        gc->AddScore();
    EXPECT_EQ(gc->checkLevelStatusCalls, checks);
    // Something other than the player is no hit.
    Rz::GameObject& other = Obj("Other");
    const int v2 = Rz::Device::VibrateCount();
    hit->HitBy(other);
    EXPECT_EQ(Rz::Device::VibrateCount(), v2);
}

TEST_F(StormHazardsTest, TheSpawnerReleasesTwoOrThreeWanderingTornadoesThatRoamItsPoints) {
    Start();
    // The template is inactive, so it does not act as a tornado itself; the spawner has to
    // activate the copies, which is checked below.
    Rz::GameObject& templ = Obj("WandererTemplate", nullptr, false);
    templ.AddComponent<RerizorHitPlayer>();
    templ.AddComponent<Rz::OffScreenIndicator>();
    Rz::GameObject& points = Obj("Points");
    // Points at -50 and 50 let the later check use the absolute x, whichever of them was chosen.
    for (float x : {-50.f, 50.f})
        Obj("Point", &points).GetTransform().SetPosition({x, 0, 0});
    Rz::GameObject& host = Obj("Spawner");
    auto* spawner = host.AddComponent<RerizorSpawner>();
    spawner->spawnRerizorPos = &points;
    spawner->rerizorPrefab = &templ;
    spawner->UIRenderer = "tornado";
    // The first copy appears between 3.9 and 4.1 seconds. By 8.1 seconds two or three are out, and
    // the test accepts either number.
    runner.RunSeconds(3.9);
    EXPECT_EQ(spawner->Spawned().size(), 0u);
    runner.RunSeconds(0.2);
    ASSERT_EQ(spawner->Spawned().size(), 1u);
    runner.RunSeconds(4.0);
    const size_t count = spawner->Spawned().size();
    EXPECT_TRUE(count == 2 || count == 3) << count;
    Rz::GameObject* first = spawner->Spawned()[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetComponent<Rz::OffScreenIndicator>()->style, "tornado");
    // The template carries no agent, so this one was added to the copy, with its speed and radius
    // set.
    auto* agent = first->GetComponent<Rz::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->Speed(), 25.f);
    EXPECT_FLOAT_EQ(agent->Radius(), 1.f);
    EXPECT_TRUE(agent->HasDestination());
    EXPECT_EQ(std::abs(agent->Destination().x), 50.f);
    EXPECT_EQ(spawner->destinations.size(), 2u);
}

TEST_F(StormHazardsTest, StonesFallAtWholeUnitOffsetsFromHeightFifteenThenSlowDown) {
    Start();
    Rz::GameObject& stone = Obj("StoneTemplate", nullptr, false);
    stone.SetTag("stones");
    stone.AddComponent<StoneBehaviour>();
    Rz::GameObject& host = Obj("Rain");
    host.GetTransform().SetPosition({100, 0, -40});
    auto* rain = host.AddComponent<StonesSpawner>();
    rain->_stones = &stone;
    rain->_spawningDistance = 3;
    runner.RunSeconds(4.9);
    const int early = Rz::ObjectPool::ActiveCount(stone);
    // About 25 stones in 4.9 seconds is one every 0.2 seconds. The margin of 2 allows for when the
    // first one falls and for frame rounding.
    EXPECT_NEAR(early, 25, 2);
    // Without a body the stones stay where they appeared.
    std::set<int> xs, zs;
    for (StoneBehaviour* s : Rz::FindObjectsOfType<StoneBehaviour>()) {
        Rz::Vec3 p = s->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 15.f);
        EXPECT_EQ(p.x, std::round(p.x));
        // Taking off the host's x of 100 and z of -40 leaves the offset from the spawner.
        xs.insert(static_cast<int>(p.x) - 100);
        zs.insert(static_cast<int>(p.z) + 40);
    }
    // A spawning distance of 3 gives whole offsets from -3 to 2: the lower end is included and the
    // upper one is not.
    EXPECT_GE(*xs.begin(), -3);
    EXPECT_LE(*xs.rbegin(), 2);
    EXPECT_GE(*zs.begin(), -3);
    EXPECT_LE(*zs.rbegin(), 2);
    runner.RunSeconds(5.0);
    // Five more seconds add only about five stones, one a second, in step with the delay having
    // become 1.
    EXPECT_NEAR(Rz::ObjectPool::ActiveCount(stone) - early, 5, 1);
    EXPECT_FLOAT_EQ(rain->_spawningDelayTime, 1.f);
}

TEST_F(StormHazardsTest, AStoneThatHitsThePlayerGoesBackToThePoolAndIsReused) {
    Start();
    Rz::GameObject& templ = Obj("StoneTemplate", nullptr, false);
    templ.AddComponent<StoneBehaviour>();
    Rz::GameObject& a = Rz::ObjectPool::Spawn(templ, {0, 15, 0}, Rz::Quat{1, 0, 0, 0});
    Rz::GameObject& ground = Obj("Ground");
    a.GetComponent<StoneBehaviour>()->HitBy(ground);
    EXPECT_TRUE(a.ActiveSelf());
    a.GetComponent<StoneBehaviour>()->HitBy(*player);
    // The stone is switched off but not destroyed, so the reference stays valid and can be
    // compared with the next spawn.
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(Rz::ObjectPool::ParkedCount(templ), 1);
    EXPECT_FLOAT_EQ(HudWidgets::Fill(gc->healthBarFill.Get()), 1.f);  // no damage
    Rz::GameObject& b = Rz::ObjectPool::Spawn(templ, {3, 15, 3}, Rz::Quat{1, 0, 0, 0});
    // The same address proves reuse. The pool must also apply the new position and activate the
    // object, or the stone would return where it was parked.
    EXPECT_EQ(&b, &a);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(b.GetTransform().Position(), Rz::Vec3(3, 15, 3));
    EXPECT_EQ(Rz::ObjectPool::ParkedCount(templ), 0);
}

TEST_F(StormHazardsTest, AStoneRealFallOntoTheCarReturnsItToThePool) {
    Start();
    Ground();
    // Start turned gravity off; here the car has to rest on the ground and take the blow.
    player->GetComponent<Rz::Rigidbody>()->SetUseGravity(true);
    // The car's box is 1 high, so its underside starts 0.1 above the ground and it settles almost
    // at once.
    player->GetTransform().SetPosition({0, 0.6f, 0});
    Rz::GameObject& templ = Obj("StoneTemplate", nullptr, false);
    templ.SetTag("stones");
    templ.AddComponent<Rz::SphereCollider>()->SetRadius(0.5f);
    templ.AddComponent<Rz::Rigidbody>()->SetMass(40);
    templ.AddComponent<StoneBehaviour>();
    // The stone's underside starts at 5.5 and the car's roof is near 1. That fall of about 4.5
    // units takes roughly a second under earth-like gravity, well inside the two seconds run
    // below.
    Rz::GameObject& s = Rz::ObjectPool::Spawn(templ, {0, 6, 0}, Rz::Quat{1, 0, 0, 0});
    runner.RunSeconds(2.0);
    EXPECT_FALSE(s.ActiveSelf());
    EXPECT_EQ(Rz::ObjectPool::ParkedCount(templ), 1);
}

TEST_F(StormHazardsTest, TheWhirlKeepsStonesNearItsAxisAndMovesThemAtMaxSpeed) {
    Start();
    Rz::GameObject& t = Obj("Whirl");
    auto* whirl = t.AddComponent<TornedoBehaviourScript>();
    whirl->maxSpeed = 9;
    whirl->radiusToRemoveObject = 6;
    // Makes a tagged body without gravity, so a change in its motion comes from the whirl. It
    // starts at speed 3, clearly different from the maximum of 9.
    auto stone = [&](Rz::Vec3 at) -> Rz::GameObject& {
        Rz::GameObject& s = Obj("Stone");
        s.SetTag("stones");
        s.GetTransform().SetPosition(at);
        auto* b = s.AddComponent<Rz::Rigidbody>();
        b->SetUseGravity(false);
        b->SetVelocity({0, -3, 0});
        return s;
    };
    Rz::GameObject& near = stone({4, 2, 0});
    Rz::GameObject& far = stone({9, 2, 0});
    Rz::GameObject& dust = Obj("Dust");
    whirl->Entered(near);
    whirl->Entered(near);
    whirl->Entered(far);
    whirl->Entered(dust);
    // Four entries leave two in the list: the repeated one is not added again, and the dust has no
    // stones tag.
    ASSERT_EQ(whirl->nerby.size(), 2u);
    // Leaving within 6 units of the tornado's x keeps a stone; beyond, it goes.
    whirl->Left(near);
    whirl->Left(far);
    // Near is 4 away in x and far is 9, against a limit of 6. Leaving the trigger does not remove
    // a stone by itself; the distance decides.
    ASSERT_EQ(whirl->nerby.size(), 1u);
    EXPECT_EQ(whirl->nerby[0].Get(), &near);
    runner.RunFrames(3);
    // The whirl brings the stone from 3 up to the maximum, not just below it; the margin covers
    // what a physics step changes in between.
    EXPECT_NEAR(glm::length(near.GetComponent<Rz::Rigidbody>()->Velocity()), 9.f, 0.5f);
    // The pull is 8 at 4 units and exactly 0 at 40, so a distant stone is neither drawn in nor
    // pushed away.
    EXPECT_FLOAT_EQ(whirl->Pull({0, 0, 0}, {4, 0, 0}), 8.f);
    EXPECT_FLOAT_EQ(whirl->Pull({0, 0, 0}, {40, 0, 0}), 0.f);
    // A stone destroyed meanwhile drops out of the list.
    Rz::Destroy(near);
    runner.RunFrames(2);
    // Nobody calls Left for a destroyed stone, so the whirl has to drop dead entries during its
    // own update.
    EXPECT_TRUE(whirl->nerby.empty());
}

TEST_F(StormHazardsTest, ACarAtRestOnItsSideOrRoofIsPutBackAtItsStart) {
    // The cases at 20 and 30 degrees enclose the limit: somewhere between them a tilt stops
    // counting as upright.
    struct Case {
        const char* name;
        float tilt;  // degrees about the car's forward axis
        bool putBack;
    } cases[] = {{"on its wheels", 0, false},
                 {"tilted 20", 20, false},
                 {"tilted 30", 30, true},
                 {"on its side", 90, true},
                 {"on its roof", 180, true}};
    Start();
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Rz::GameObject& car = Obj(std::string("Car ") + c.name);
        car.GetTransform().SetPosition({0, 1, 0});
        auto* body = car.AddComponent<Rz::Rigidbody>();
        body->SetUseGravity(false);
        auto* upright = car.AddComponent<CarUpright>();
        // The component needs this frame to take (0, 1, 0) as the start. Moved earlier, the car
        // would have its tilted pose recorded as the place to return to.
        runner.RunFrames(1);
        car.GetTransform().SetPositionAndRotation({8, 0.5f, 3}, Rz::Math::Euler(0, 0, c.tilt));
        // Nothing may happen for 5.5 seconds; one second later a tipped car must be back. The wait
        // ends between the two checks.
        runner.RunSeconds(5.5);
        EXPECT_EQ(car.GetTransform().Position(), Rz::Vec3(8, 0.5f, 3));
        runner.RunSeconds(1.0);
        const bool back = glm::length(car.GetTransform().Position() - Rz::Vec3(0, 1, 0)) < 1e-3f;
        EXPECT_EQ(back, c.putBack);
        // A car that had to be put back is expected upright only if it really returned. For the
        // others, a tilt of at most 20 degrees still counts as upright.
        EXPECT_EQ(upright->IsUpright(), !c.putBack || back);
        Rz::Destroy(car);
    }
}

TEST_F(StormHazardsTest, AMovingCarIsNeverPutBack) {
    Start();
    Rz::GameObject& car = Obj("Car");
    auto* body = car.AddComponent<Rz::Rigidbody>();
    body->SetUseGravity(false);
    car.AddComponent<CarUpright>();
    runner.RunFrames(1);
    car.GetTransform().SetRotation(Rz::Math::Euler(0, 0, 90));
    // 480 frames are eight seconds at 60 a second, longer than the wait after which a car at rest
    // is put back. The velocity is renewed every frame so the car never comes to rest.
    for (int i = 0; i < 8 * 60; ++i) {
        body->SetVelocity({0.5f, 0, 0});
        runner.RunFrames(1);
    }
    // At 0.5 units a second the car covers about 4. A reset after some six seconds would leave
    // time for only about 1 more, so passing 1 means that none happened.
    EXPECT_GT(car.GetTransform().Position().x, 1.f);
}

// Adds a painted terrain and a car driven by CarController, so the mud is judged by the speed
// actually reached.
class MudTest : public StormHazardsTest {
  protected:
    // A flat 100 x 100 terrain at the origin whose splat map is all grass or all mud.
    Rz::GameObject& Field(bool muddy, bool withMudLayer = true) {
        Rz::GameObject& t = Obj("Terrain");
        // The terrain extends from its corner, so -50 with a size of 100 centres it on the origin.
        t.GetTransform().SetPosition({-50, 0, -50});
        auto* terrain = t.AddComponent<Rz::Terrain>();
        Rz::TerrainData& d = terrain->terrainData;
        d.size = {100, 1, 100};
        d.alphamapWidth = d.alphamapHeight = 8;
        d.terrainLayers = {{"Grass_TerrainLayer"}};
        if (withMudLayer) d.terrainLayers.push_back({"Muddy_TerrainLayer (1)"});
        for (int i = 0; i < 64; ++i) {
            // Weights are stored cell by cell, grass first and then mud. A muddy cell is 0.2 + 0.8
            // = 1; two layers make 128 values for the 64 cells, one layer makes 64 with full
            // grass.
            d.alphamaps.push_back(muddy && withMudLayer ? 0.2f : 1.f);
            if (withMudLayer) d.alphamaps.push_back(muddy ? 0.8f : 0.f);
        }
        // Four equal heights stretched over the same 100 x 100 give the wheels a flat surface
        // matching the painted area.
        t.AddComponent<Rz::TerrainCollider>()->SetHeights(2, 2, {0, 0, 0, 0}, {100, 1, 100});
        return t;
    }
    // Full throttle for `seconds` from rest; the speed reached.
    float Drive(Rz::GameObject& terrain, float seconds) {
        Rz::GameObject& go = Obj("Car");
        go.SetTag("Player");
        go.GetTransform().SetPosition({0, 0.3f, -30});
        auto* box = go.AddComponent<Rz::BoxCollider>();
        box->SetSize({1.8f, 0.6f, 4});
        // A centre of 0.9 and a height of 0.6 put the box's underside 0.6 above the car's origin,
        // which keeps it from dragging on the ground.
        box->SetCenter({0, 0.9f, 0});
        go.AddComponent<Rz::Rigidbody>()->SetMass(1200);
        auto* car = go.AddComponent<Rz::CarController>();
        go.AddComponent<MudDetection>()->terrain = &terrain;
        // The car gets a second to settle before the throttle, so the measured run begins at rest.
        runner.RunSeconds(1);
        car->SetThrottle(1);
        runner.RunSeconds(seconds);
        return car->ForwardSpeed();
    }
};

TEST_F(MudTest, MudSlowsTheCar) {
    Start();
    Rz::GameObject& grass = Field(false);
    const float onGrass = Drive(grass, 4);
    // Has to be checked before the mud run, which is expected to write this very line.
    EXPECT_FALSE(log.Contains("Car is on muddy terrain!"));
    // Drive leaves its car in the scene. Car and grass must both go, since the two fields cover
    // the same ground and the last check looks up MudDetection by type.
    for (auto* c : Rz::FindObjectsOfType<Rz::CarController>())
        Rz::Destroy(c->GetGameObject());
    Rz::Destroy(grass);
    runner.RunFrames(1);
    Rz::GameObject& mud = Field(true);
    const float inMud = Drive(mud, 4);
    EXPECT_TRUE(log.Contains("Car is on muddy terrain!"));
    // The lower limit gives the ratio a meaning: a car that hardly moved on grass would be no
    // measure. At 20 on grass, the mud run has to stay below 12.
    EXPECT_GT(onGrass, 20.f);
    EXPECT_LT(inMud, onGrass * 0.6f);
    // Mud is the second layer added, after grass at 0.
    EXPECT_EQ(Rz::FindObjectOfType<MudDetection>()->mudTextureIndex, 1);
}

TEST_F(MudTest, WithoutAMudLayerTheProbeReportsOnceAndReadsNothing) {
    Start();
    Rz::GameObject& field = Field(false, false);
    Drive(field, 1);
    // The probe is there for about two seconds of frames but may report the missing layer only
    // once; -1 stands for no mud layer.
    EXPECT_EQ(log.Count("Muddy texture not found!"), 1);
    EXPECT_EQ(Rz::FindObjectOfType<MudDetection>()->mudTextureIndex, -1);
}

TEST(MudProbe, SplatCellsRoundHalvesToEven) {
    Rz::TerrainData d;
    d.size = {100, 1, 100};
    d.alphamapWidth = d.alphamapHeight = 8;
    // 12.5 units per cell: 25 is cell 2, 31.25 is 2.5 (to 2), 43.75 is 3.5 (to 4).
    EXPECT_EQ(MudDetection::SplatCell(d, {0, 0, 0}, {25.f, 0, 31.25f}), Rz::Vec2(2, 2));
    EXPECT_EQ(MudDetection::SplatCell(d, {0, 0, 0}, {43.75f, 0, 0}), Rz::Vec2(4, 0));
    // The terrain's corner is subtracted first: z 50 becomes 100, and 100 / 12.5 is cell 8. The
    // result is not clamped, while an eight-cell row has indices 0 to 7, so code that reads the
    // map must keep within range itself.
    EXPECT_EQ(MudDetection::SplatCell(d, {-50, 0, -50}, {-50, 0, 50}), Rz::Vec2(0, 8));
}

// The way-point tornado (no navigation mesh here, so it stays where the case puts it): which
// way point it heads for in each situation.
TEST_F(StormHazardsTest, TheWayPointTornadoPicksItsNextPointByDistance) {
    // What the tornado should be heading for at the end. The two middle outcomes share the same
    // checks and differ only in why the far point is taken.
    enum class Then { Keeps, TakesTheFarPoint, TakesTheOtherPoint, HasNone };
    struct Case {
        const char* what;
        Rz::Vec3 tornado;   // where it stands once its first point is picked
        bool withPoints;    // way points at (0,0,10) and (100,0,0)
        bool startNear;     // its target at the start is the near point, else the far one
        bool removeTarget;  // its current way point is destroyed
        bool pointsLater;   // way points appear after its start
        Then then;
    } cases[] = {
        {"target more than 50 away", {100, 0, 60}, true, false, false, false, Then::Keeps},
        {"exactly 50 away", {100, 0, 50}, true, false, false, false, Then::Keeps},
        {"within 50 of its target", {0, 0, 0}, true, true, false, false, Then::TakesTheFarPoint},
        {"its way point removed", {500, 0, 0}, true, true, true, false, Then::TakesTheOtherPoint},
        {"no way points at all", {0, 0, 0}, false, false, false, false, Then::HasNone},
        {"way points only later", {0, 0, 0}, false, false, false, true, Then::TakesTheFarPoint},
    };
    // Sixty and exactly fifty units from the target keep it; at (0, 0, 0) the near point is only
    // 10 away, so the tornado moves on to (100, 0, 0). With points that appear later it ends there
    // too, because the near one would be dropped at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rz::GameObject* points = nullptr;
        // The tornado finds the points through the tag, as nothing hands them over. Near must be
        // created first, because the children are picked by index below.
        auto addPoints = [&] {
            points = &Obj("Points");
            points->SetTag("RerizorPoints");
            Obj("Near", points).GetTransform().SetPosition({0, 0, 10});
            Obj("Far", points).GetTransform().SetPosition({100, 0, 0});
        };
        if (c.withPoints) addPoints();
        Rz::GameObject& host = Obj("WayPointTornado");
        host.GetTransform().SetPosition({500, 0, 500});  // far from both points at the start
        auto* ai = host.AddComponent<Rerizor_AI>();
        runner.RunFrames(1);
        auto* agent = host.GetComponent<Rz::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);  // it brings its own
        if (c.withPoints) {
            ASSERT_NE(ai->_currentDest.Get(), nullptr);
            EXPECT_EQ(agent->Destination(), ai->_currentDest->Position());
        }
        Rz::Transform* first = nullptr;
        if (points) {
            first = points->GetTransform().GetChild(c.startNear ? 0 : 1);
            // The first pick may be either point, so the case overwrites it and does not depend on
            // that choice.
            ai->_currentDest = Rz::Ref<Rz::Transform>(first);
        }
        // Moved only after the target is fixed, so the distance in the table is measured to the
        // intended point.
        host.GetTransform().SetPosition(c.tornado);
        if (c.removeTarget) Rz::Destroy(&first->GetGameObject());
        if (c.pointsLater) addPoints();
        runner.RunFrames(30);
        Rz::Transform* now = ai->_currentDest.Get();
        switch (c.then) {
            case Then::Keeps:
                EXPECT_EQ(now, first);
                break;
            case Then::TakesTheFarPoint:
            case Then::TakesTheOtherPoint:
                ASSERT_NE(now, nullptr);
                EXPECT_EQ(now->Position(), Rz::Vec3(100, 0, 0));
                EXPECT_EQ(agent->Destination(), Rz::Vec3(100, 0, 0));
                break;
            case Then::HasNone:
                EXPECT_EQ(now, nullptr);
                EXPECT_FALSE(agent->HasDestination());
                EXPECT_TRUE(log.Contains("No way points for WayPointTornado"));
                break;
        }
        // Tornado and points must both go before the next case. Tagged points left behind would
        // give a target to the case that expects none.
        Rz::Destroy(&host);
        if (points) Rz::Destroy(points);
        runner.RunFrames(1);
    }
}

TEST_F(StormHazardsTest, TheChaserHandlerKeepsTheRampageDisplayHidden) {
    Start();
    RerizorChaserHandler chaser;
    chaser.InitializeMode();
    EXPECT_FALSE(rampageUi->ActiveSelf());
    // Shown by hand so that CleanupMode has something to hide; otherwise the next check would pass
    // without it.
    rampageUi->SetActive(true);
    chaser.CleanupMode();
    EXPECT_FALSE(rampageUi->ActiveSelf());
    StormChaserHandler storm;
    storm.InitializeMode();
    storm.CleanupMode();
    EXPECT_TRUE(log.Contains("Storm Chaser Handler Initialized"));
}

}  // namespace
