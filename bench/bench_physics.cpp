// Step cost of a 2,000-box pile through the engine's physics world against the same bodies in
// raw Bullet, and the per-frame cost of 200 navigation agents. BM_PhysicsRatio steps the pile,
// a 2,000-box vortex (every box pulled round a vertical axis each step, as the tornado pulls
// debris) and a 4,000-box pile both ways in the same program, the two worlds side by side and
// stepped in turn, and reports the median of the per-round ratios. Single-threaded rounds are
// timed on the thread's own CPU clock, so that other programs on a busy machine move the ratio
// less. Goals: the engine's step at most 1.05x raw Bullet; 200 agents under 1 ms a frame.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#if RERIZOR_BULLET_MT
#include <BulletCollision/CollisionDispatch/btCollisionDispatcherMt.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <LinearMath/btThreads.h>
#endif

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The "step_ms" counter is milliseconds per step (the library prints it with an "s" suffix).
constexpr int kBoxes = 2000;
constexpr int kSteps = 150;
constexpr float kDt = 0.02f;

// Box i starts in a loose column of 10 x 10 layers, so that the boxes fall into a pile.
btVector3 StartOf(int i) {
    const int layer = i / 100, cell = i % 100;
    const float jitter = 0.1f * static_cast<float>((i * 7919) % 11) / 11.f;
    return btVector3(static_cast<float>(cell % 10) * 1.3f - 6 + jitter, 1 + layer * 1.3f,
                     static_cast<float>(cell / 10) * 1.3f - 6 - jitter);
}

void BM_PileEngine(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Rz::Engine>(Rz::EngineOptions{kDt});
        engine->AddModule(std::make_unique<Rz::PhysicsWorld>());
        auto& ground = Rz::GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Rz::BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            auto& box = Rz::GameObject::Create("Box");
            const btVector3 p = StartOf(i);
            box.GetTransform().SetPosition({p.x(), p.y(), p.z()});
            box.AddComponent<Rz::BoxCollider>();
            box.AddComponent<Rz::Rigidbody>();
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s)
            engine->Frame(kDt);  // exactly one fixed step a frame
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["step_ms"] = benchmark::Counter(
        static_cast<double>(kSteps) * 1e-3,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PileEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PileRawBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                               solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        btBoxShape groundShape(btVector3(50, 0.5f, 50));
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addRigidBody(&ground);
        std::vector<std::unique_ptr<btBoxShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < kBoxes; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                1, nullptr, shapes.back().get(), inertia)));
            bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), StartOf(i)));
            bodies.back()->setDamping(0, 1 - std::exp(-0.05f));
            world->addRigidBody(bodies.back().get());
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s)
            world->stepSimulation(kDt, 0);
        state.PauseTiming();
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
        world->removeRigidBody(&ground);
        state.ResumeTiming();
    }
    state.counters["step_ms"] = benchmark::Counter(
        static_cast<double>(kSteps) * 1e-3,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PileRawBullet)->Unit(benchmark::kMillisecond)->Iterations(3);

// ------------------------------------------------------------------ engine against raw Bullet

using Clock = std::chrono::steady_clock;

// Seconds on the calling thread's CPU clock (single-threaded runs) or on the wall clock.
double Now(bool threadTime) {
    if (!threadTime) return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The pull of the vortex at `p`: towards the axis and round it, and up while low.
btVector3 VortexPull(const btVector3& p) {
    btVector3 in(-p.x(), 0, -p.z());
    const float r = std::max(in.length(), 0.5f);
    in /= r;
    const btVector3 round(-in.z(), 0, in.x());
    return in * 6.f + round * 9.f + btVector3(0, p.y() < 6 ? 12.f : 0.f, 0);
}

// Where box i of a scene of any size starts: piles of 2,000 stacked 14 m apart.
btVector3 SceneStart(int i) {
    return StartOf(i % kBoxes) + btVector3(0, static_cast<float>(i / kBoxes) * 14.f, 0);
}

struct Vortex : Rz::Behaviour {
    RZ_COMPONENT(Vortex)
    std::vector<Rz::Rigidbody*> bodies;
    void FixedUpdate() override {
        for (Rz::Rigidbody* b : bodies) {
            const Rz::Vec3 p = b->GetTransform().Position();
            const btVector3 f = VortexPull(btVector3(p.x, p.y, p.z));
            b->AddForce({f.x(), f.y(), f.z()});
        }
    }
};

// A ground and `boxes` boxes (pulled by the vortex, or not) in the engine; a frame is one step.
class EngineScene {
  public:
    EngineScene(int boxes, bool vortex) {
        engine_ = std::make_unique<Rz::Engine>(Rz::EngineOptions{kDt});
        engine_->AddModule(std::make_unique<Rz::PhysicsWorld>());
        auto& ground = Rz::GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Rz::BoxCollider>()->SetSize({100, 1, 100});
        auto* pull = vortex ? Rz::GameObject::Create("Vortex").AddComponent<Vortex>() : nullptr;
        for (int i = 0; i < boxes; ++i) {
            auto& box = Rz::GameObject::Create("Box");
            const btVector3 p = SceneStart(i);
            box.GetTransform().SetPosition({p.x(), p.y(), p.z()});
            box.AddComponent<Rz::BoxCollider>();
            auto* rb = box.AddComponent<Rz::Rigidbody>();
            if (pull) pull->bodies.push_back(rb);
        }
        engine_->Frame(kDt);  // set-up settles: bodies enter the world
    }
    void Step() { engine_->Frame(kDt); }

  private:
    std::unique_ptr<Rz::Engine> engine_;
};

// The same scene straight on Bullet, in a world of Bullet's own (single-threaded, or
// multithreaded with the task scheduler's current thread count).
class RawScene {
  public:
    RawScene(int boxes, bool vortex, bool threaded) : vortex_(vortex) {
#if RERIZOR_BULLET_MT
        if (threaded) {
            btDefaultCollisionConstructionInfo pools;
            pools.m_defaultMaxPersistentManifoldPoolSize = 80000;
            pools.m_defaultMaxCollisionAlgorithmPoolSize = 80000;
            config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
            dispatcher_ = std::make_unique<btCollisionDispatcherMt>(config_.get(), 40);
            broadphase_ = std::make_unique<btDbvtBroadphase>();
            pool_ =
                std::make_unique<btConstraintSolverPoolMt>(btGetTaskScheduler()->getNumThreads());
            solver_ = std::make_unique<btSequentialImpulseConstraintSolverMt>();
            world_ = std::make_unique<btDiscreteDynamicsWorldMt>(
                dispatcher_.get(), broadphase_.get(), pool_.get(),
                static_cast<btSequentialImpulseConstraintSolverMt*>(solver_.get()), config_.get());
        }
#endif
        if (!world_) {
            (void)threaded;
            config_ = std::make_unique<btDefaultCollisionConfiguration>();
            dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
            broadphase_ = std::make_unique<btDbvtBroadphase>();
            solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
            world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                               solver_.get(), config_.get());
        }
        world_->setGravity(btVector3(0, -9.81f, 0));
        ground_ = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape_));
        ground_->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_->addRigidBody(ground_.get());
        btVector3 inertia;
        boxShape_.calculateLocalInertia(1, inertia);
        for (int i = 0; i < boxes; ++i) {
            bodies_.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &boxShape_, inertia)));
            bodies_.back()->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), SceneStart(i)));
            bodies_.back()->setDamping(0, 1 - std::exp(-0.05f));
            world_->addRigidBody(bodies_.back().get());
        }
        Step();
    }
    ~RawScene() {
        for (auto& b : bodies_)
            world_->removeRigidBody(b.get());
        world_->removeRigidBody(ground_.get());
    }
    void Step() {
        // Plain Bullet: without the contact callbacks the engine's world installs.
        const ContactStartedCallback started = gContactStartedCallback;
        const ContactEndedCallback ended = gContactEndedCallback;
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
        if (vortex_)
            for (auto& b : bodies_)
                b->applyCentralForce(VortexPull(b->getWorldTransform().getOrigin()));
        world_->stepSimulation(kDt, 0, kDt);
        gContactStartedCallback = started;
        gContactEndedCallback = ended;
    }

  private:
    bool vortex_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
#if RERIZOR_BULLET_MT
    std::unique_ptr<btConstraintSolverPoolMt> pool_;
#endif
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btBoxShape groundShape_{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// Seconds one step of `scene` takes.
template <class Scene>
double TimedStep(Scene& scene, bool threadTime) {
    const double t0 = Now(threadTime);
    scene.Step();
    return Now(threadTime) - t0;
}

// Seconds the engine and raw Bullet take for `steps` steps of the same scene, stepped side by
// side: one step of each in turn, which one goes first alternating. A machine whose speed
// drifts (other programs, other guests of the host) then slows both the same.
struct SideBySide {
    double engine = 0, raw = 0;
};
SideBySide StepSideBySide(EngineScene& engine, RawScene& raw, int steps, bool threadTime) {
    SideBySide t;
    for (int s = 0; s < steps; ++s) {
        if (s % 2) t.engine += TimedStep(engine, threadTime);
        t.raw += TimedStep(raw, threadTime);
        if (s % 2 == 0) t.engine += TimedStep(engine, threadTime);
    }
    return t;
}

// Args: boxes, vortex (0/1). Seven rounds, each a fresh pair of scenes; "ratio" is the median
// engine/raw ratio of the rounds.
constexpr int kRounds = 7;

void BM_PhysicsRatio(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Error);
    const int boxes = static_cast<int>(state.range(0));
    const bool vortex = state.range(1) != 0;
    const int steps = 120;
    std::vector<double> ratios;
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            RawScene raw(boxes, vortex, false);
            EngineScene engine(boxes, vortex);
            const SideBySide t = StepSideBySide(engine, raw, steps, true);
            ratios.push_back(t.engine / t.raw);
            engineTotal += t.engine;
            rawTotal += t.raw;
        }
        state.SetIterationTime(engineTotal);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["engine_step_ms"] = engineTotal * 1e3 / (kRounds * steps);
    state.counters["raw_step_ms"] = rawTotal * 1e3 / (kRounds * steps);
}
BENCHMARK(BM_PhysicsRatio)
    ->ArgNames({"boxes", "vortex"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({4000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#if RERIZOR_BULLET_MT
// Threaded physics (Bullet built with thread support): the 2,000-box vortex stepped by the
// engine with `threads` threads, side by side with Bullet's own multithreaded world with as
// many (goal at 4: at most 1.05x), and against the engine with 1 thread (goal: at most 0.8x).
// The thread count is the task scheduler's, one for the process, so the engine's runs with one
// thread and with `threads` go one after the other, in turns.
double EngineAlone(int threads, int steps) {
    Rz::PhysicsWorld::SetThreads(threads);
    EngineScene scene(kBoxes, true);
    double t = 0;
    for (int s = 0; s < steps; ++s)
        t += TimedStep(scene, false);
    return t;
}

void BM_ThreadedVortex(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Error);
    const int threads = static_cast<int>(state.range(0));
    const int steps = 120;
    std::vector<double> overRaw, overOne;
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < 5; ++round) {
            const bool oneFirst = round % 2 == 0;
            double one = oneFirst ? EngineAlone(1, steps) : 0;
            const double many = EngineAlone(threads, steps);
            if (!oneFirst) one = EngineAlone(1, steps);
            overOne.push_back(many / one);

            Rz::PhysicsWorld::SetThreads(threads);
            EngineScene engine(kBoxes, true);  // sets the scheduler to `threads`
            RawScene raw(kBoxes, true, true);
            const SideBySide t = StepSideBySide(engine, raw, steps, false);
            overRaw.push_back(t.engine / t.raw);
            total += t.engine;
        }
        state.SetIterationTime(total);
    }
    std::sort(overRaw.begin(), overRaw.end());
    std::sort(overOne.begin(), overOne.end());
    state.counters["ratio_to_raw_mt"] = overRaw[overRaw.size() / 2];
    state.counters["ratio_to_one_thread"] = overOne[overOne.size() / 2];
}
BENCHMARK(BM_ThreadedVortex)
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

// One frame of 200 agents crossing a 100 x 100 field with a few blocks, each sent to a fresh
// random point when it arrives. The timed part is the navigation update of a frame.
void BM_NavAgents200(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Error);
    Rz::Engine engine;
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    auto& nav = engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    auto block = [](Rz::Vec3 c, Rz::Vec3 size) {
        auto& go = Rz::GameObject::Create("Block");
        go.GetTransform().SetPosition(c);
        go.AddComponent<Rz::BoxCollider>()->SetSize(size);
    };
    block({0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < 12; ++i)
        block({-40.f + 7.f * i, 1, (i % 2 ? 15.f : -15.f)}, {3, 2, 20});
    Rz::GameObject::Create("Surface").AddComponent<Rz::NavMeshSurface>()->settings.cellSize = 0.4f;
    engine.Frame(1.0 / 60);
    Rz::Random::SetSeed(3);
    std::vector<Rz::NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        auto& go = Rz::GameObject::Create("Agent");
        go.GetTransform().SetPosition({-45.f + (i % 20) * 4.5f, 0, -45.f + (i / 20) * 9.f});
        auto* a = go.AddComponent<Rz::NavMeshAgent>();
        a->SetSpeed(8);
        agents.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0)
            for (auto* a : agents)
                if (!a->HasPath()) {
                    Rz::Vec3 p;
                    if (Rz::NavMesh::RandomPoint(p)) a->SetDestination(p);
                }
        nav.Animate(1.f / 60, 1.f / 60);
    }
}
BENCHMARK(BM_NavAgents200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Baking a 200 x 200 map with 40 buildings at the default cell size (done once, at scene
// start).
void BM_NavBake200m(benchmark::State& state) {
    Rz::Log::SetConsoleLevel(Rz::LogLevel::Error);
    std::vector<Rz::Vec3> vertices;
    std::vector<int> indices;
    auto box = [&](Rz::Vec3 c, Rz::Vec3 h) {
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 8; ++k)
            vertices.push_back(
                c + Rz::Vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z));
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (auto& q : quads)
            indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0],
                                           base + q[2], base + q[3]});
    };
    box({0, -0.5f, 0}, {100, 0.5f, 100});
    for (int i = 0; i < 40; ++i)
        box({-90.f + (i % 8) * 25.f, 3, -80.f + (i / 8) * 40.f}, {4, 3, 6});
    Rz::Engine engine;
    auto& nav = engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.Bake({}, vertices, indices));
}
BENCHMARK(BM_NavBake200m)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
