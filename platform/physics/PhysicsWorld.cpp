#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#if RERIZOR_BULLET_MT
#include <BulletCollision/CollisionDispatch/btCollisionDispatcherMt.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <LinearMath/btThreads.h>

#include <cstdlib>
#include <thread>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PairIndex.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SlotPool.h"

namespace Rz {

namespace {

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(Vec3 p, Quat q) {
    return btTransform(Bt(q), Bt(p));
}

uint32_t LayerBit(int layer) {
    return 1u << (static_cast<uint32_t>(layer) & 31u);
}

bool SameScale(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

}  // namespace

struct Actor;

// Manifolds Bullet says began or stopped touching. Bullet calls its contact-started and
// contact-ended callbacks from the narrow phase (on the task scheduler's threads when it is
// threaded) and when pairs are removed; the world reads the notes after the step, on the main
// thread. Each thread writes its own list, so the narrow phase never waits on a lock; a list
// keeps the order its thread said things in, and the main thread's (pair removals, before the
// narrow phase) comes first.
class ManifoldNotes {
  public:
    struct Note {
        const btPersistentManifold* manifold;
        int heardSlot;  // an end: where the world keeps the manifold; a start: -1
    };
    void Add(const btPersistentManifold* m, int heardSlot) {
        const unsigned thread = btGetCurrentThreadIndex();
        if (thread < kThreads) {
            byThread_[thread].push_back({m, heardSlot});
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        others_.push_back({m, heardSlot});
    }
    std::vector<Note> Take() {
        std::vector<Note> out;
        out.swap(byThread_[0]);
        for (unsigned t = 1; t < kThreads; ++t) {
            out.insert(out.end(), byThread_[t].begin(), byThread_[t].end());
            byThread_[t].clear();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        out.insert(out.end(), others_.begin(), others_.end());
        others_.clear();
        return out;
    }
    void Clear() {
        for (auto& list : byThread_)
            list.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        others_.clear();
    }

  private:
    static constexpr unsigned kThreads = BT_MAX_THREAD_COUNT;
    std::array<std::vector<Note>, kThreads> byThread_;
    std::mutex mutex_;
    std::vector<Note> others_;  // from threads past Bullet's count
};

// What a Bullet collision object's user pointer leads to (for objects whose user index is
// kWorldObject: the world's own).
struct Handle {
    Actor* actor = nullptr;
    Collider* collider = nullptr;  // nullptr: a body's shape, whose children are `bodyColliders`
    bool trigger = false;
    ManifoldNotes* notes = nullptr;  // of the world the object is in
    // Copies of the actor's state that the pairing filter reads (it runs for every new pair).
    int layer = 0;
    bool mobile = false;
    bool dynamic = false;
    const GameObject* carrier = nullptr;  // the moving ancestor that carries this collider
};

namespace {

constexpr int kWorldObject = 0x527A5057;  // the user index of every collision object we make

const Handle* HandleOf(const btCollisionObject* o) {
    return o->getUserIndex() == kWorldObject ? static_cast<const Handle*>(o->getUserPointer())
                                             : nullptr;
}

// A manifold the world follows carries its place in the world's list, plus one, in a field
// Bullet leaves to its users (a new manifold starts at 0).
int& HeardMark(btPersistentManifold& m) {
    return m.m_companionIdA;
}

// Bullet's contact callbacks are process-wide: each note goes to the world that owns the
// manifold's objects (other Bullet worlds in the process are left alone). Only the ends of
// followed manifolds are noted: the manifold may be gone by the time the note is read.
void ManifoldStarted(btPersistentManifold* const& m) {
    if (const Handle* h = HandleOf(m->getBody0())) h->notes->Add(m, -1);
}
void ManifoldEnded(btPersistentManifold* const& m) {
    if (HeardMark(*m) <= 0) return;
    if (const Handle* h = HandleOf(m->getBody0())) h->notes->Add(m, HeardMark(*m) - 1);
}

}  // namespace

// The physics of one game object: its body (if it has a Rigidbody) with the solid colliders as
// its shape, and one Bullet object per trigger, static solid or character mover.
struct alignas(64) Actor {
    // What every step reads, together in the first cache line.
    GameObject* object = nullptr;
    SlotPool<btRigidBody>::Ptr rigid;
    Rigidbody* body = nullptr;
    CharacterController* mover = nullptr;
    uint64_t version = 0;
    int layer = 0;
    bool dynamic = false;  // a body that is not kinematic (as of the last build)
    bool hasHosted = false;
    bool hasParts = false;
    Vec3 preStepVelocity{0};    // velocity just before the current step
    Vec3 lastPosition{0};       // at the previous step, for a kinematic body's velocity
    Vec3 moverDisplacement{0};  // moved by the character mover since the last step

    size_t index = 0;
    std::vector<Collider*> colliders;  // registered, in registration order
    std::shared_ptr<btCollisionShape> bodyShape;
    std::vector<std::shared_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> bodyColliders;  // compound child i -> collider
    // Colliders of child objects in the body, with their placement relative to it when built.
    struct Hosted {
        Collider* collider;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Hosted> hosted;
    bool compound = false;
    Handle bodyHandle;

    struct Part {
        Collider* collider = nullptr;
        std::shared_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        btTransform offset;
        Handle handle;
    };
    std::vector<std::unique_ptr<Part>> parts;

    // Trigger and contact callbacks of the behaviours that hear about this actor's touches,
    // as of `listenersVersion` of the scene's components.
    uint32_t listeners = 0;
    uint64_t listenersVersion = 0;
    Vec3 scale{1};

    bool Dynamic() const { return dynamic; }
};

// Boxes, spheres and capsules of the same size share one Bullet shape: a scene of many copies
// of a prop reads one shape in the narrow phase instead of one per copy. Other shapes (meshes,
// terrain, compounds) stay with their owner.
class ShapeCache {
  public:
    std::shared_ptr<btCollisionShape> Share(std::unique_ptr<btCollisionShape> shape) {
        Key key;
        if (!KeyOf(*shape, key)) return shape;
        auto& slot = shared_[key];
        if (auto held = slot.lock()) return held;
        std::shared_ptr<btCollisionShape> made = std::move(shape);
        slot = made;
        if (shared_.size() >= 2 * pruneAt_) Prune();
        return made;
    }

  private:
    struct Key {
        int type = 0, axis = 0;
        float x = 0, y = 0, z = 0, margin = 0;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<int>()(k.type * 4 + k.axis);
            for (float f : {k.x, k.y, k.z, k.margin})
                h = h * 1000003u ^ std::hash<float>()(f);
            return h;
        }
    };
    static bool KeyOf(const btCollisionShape& shape, Key& key) {
        const int type = shape.getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE &&
            type != CAPSULE_SHAPE_PROXYTYPE)
            return false;
        const auto& convex = static_cast<const btConvexInternalShape&>(shape);
        const btVector3& d = convex.getImplicitShapeDimensions();
        const btVector3& s = convex.getLocalScaling();
        if (s != btVector3(1, 1, 1)) return false;
        key.type = type;
        if (type == CAPSULE_SHAPE_PROXYTYPE)
            key.axis = static_cast<const btCapsuleShape&>(shape).getUpAxis();
        key.x = d.x();
        key.y = d.y();
        key.z = d.z();
        key.margin = convex.getMargin();
        return true;
    }
    // Forgets the sizes no collider uses any more.
    void Prune() {
        for (auto it = shared_.begin(); it != shared_.end();)
            it = it->second.expired() ? shared_.erase(it) : std::next(it);
        pruneAt_ = std::max<size_t>(64, shared_.size());
    }
    std::unordered_map<Key, std::weak_ptr<btCollisionShape>, Hash> shared_;
    size_t pruneAt_ = 64;
};

struct PhysicsWorld::Impl {
    // The broadphase's pair cache. Layer rules are the proxies' group and mask bits; a pair
    // already held is not asked about again (Bullet offers every overlap of a moving object on
    // every step), and only a new pair goes through the rules beyond layers.
    struct PairCache : btHashedOverlappingPairCache {
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0,
                                             btBroadphaseProxy* p1) override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return nullptr;
            if (btBroadphasePair* held = findPair(p0, p1)) return held;
            const Handle* h0 = HandleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const Handle* h1 = HandleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            if (h0 && h1 && !ShouldPair(*h0, *h1)) return nullptr;
            return btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
        }
    };

#if RERIZOR_BULLET_MT
    // Bullet built with its thread support: the narrow phase and the islands' solvers run on
    // the task scheduler's threads. Manifolds made or dropped there are merged into the list in
    // an order fixed by the run, not by which thread found them, so a fixed seed and thread
    // count give the same run: made ones by their objects' ids after those already listed,
    // dropped ones by their place in the list.
    struct OrderedDispatcher : btCollisionDispatcherMt {
        explicit OrderedDispatcher(btCollisionConfiguration* c) : btCollisionDispatcherMt(c, 40) {}
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                       btDispatcher*) override {
            const int pairCount = pairs->getNumOverlappingPairs();
            if (pairCount == 0) return;
            NearPairs near;
            near.pairs = pairs->getOverlappingPairArrayPtr();
            near.callback = getNearCallback();
            near.dispatcher = this;
            near.info = &info;
            m_batchUpdating = true;
            btParallelFor(0, pairCount, m_grainSize, near);
            m_batchUpdating = false;

            made_.clear();
            for (int t = 0; t < m_batchManifoldsPtr.size(); ++t) {
                auto& batch = m_batchManifoldsPtr[t];
                for (int j = 0; j < batch.size(); ++j)
                    made_.push_back({KeyOf(*batch[j]), batch[j]});
                batch.resizeNoInitialize(0);
            }
            std::sort(made_.begin(), made_.end(),
                      [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
            for (const Keyed& k : made_) {
                k.manifold->m_index1a = m_manifoldsPtr.size();
                m_manifoldsPtr.push_back(k.manifold);
            }

            dropped_.clear();
            for (int t = 0; t < m_batchReleasePtr.size(); ++t) {
                auto& batch = m_batchReleasePtr[t];
                for (int j = 0; j < batch.size(); ++j)
                    dropped_.push_back(batch[j]);
                batch.resizeNoInitialize(0);
            }
            std::sort(dropped_.begin(), dropped_.end(),
                      [](const btPersistentManifold* a, const btPersistentManifold* b) {
                          return a->m_index1a < b->m_index1a;
                      });
            for (btPersistentManifold* m : dropped_)
                releaseManifold(m);  // keeps every index in the list right
        }

      private:
        struct NearPairs : btIParallelForBody {
            btBroadphasePair* pairs = nullptr;
            btNearCallback callback = nullptr;
            btCollisionDispatcher* dispatcher = nullptr;
            const btDispatcherInfo* info = nullptr;
            void forLoop(int begin, int end) const override {
                for (int i = begin; i < end; ++i)
                    callback(pairs[i], *dispatcher, *info);
            }
        };
        struct Keyed {
            uint64_t key;
            btPersistentManifold* manifold;
        };
        static uint64_t KeyOf(const btPersistentManifold& m) {
            auto id = [](const btCollisionObject* o) {
                return static_cast<uint32_t>(o->getBroadphaseHandle()->m_uniqueId);
            };
            return static_cast<uint64_t>(id(m.getBody0())) << 32 | id(m.getBody1());
        }
        std::vector<Keyed> made_;
        std::vector<btPersistentManifold*> dropped_;
    };
    static int SchedulerThreads() {
        static btITaskScheduler* scheduler = [] {
            btITaskScheduler* s = btCreateDefaultTaskScheduler();
            btSetTaskScheduler(s);
            return s;
        }();
        const int n = std::clamp(PhysicsWorld::Threads(), 1, scheduler->getMaxNumThreads());
        scheduler->setNumThreads(n);
        return n;
    }
    btDefaultCollisionConfiguration config{DefaultPools()};
    int threads = SchedulerThreads();
    OrderedDispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btConstraintSolverPoolMt solverPool{threads};
    btSequentialImpulseConstraintSolverMt solver;
    btDiscreteDynamicsWorldMt world{&dispatcher, &broadphase, &solverPool, &solver, &config};
    static btDefaultCollisionConstructionInfo DefaultPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 80000;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 80000;
        return info;
    }
#else
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
#endif
    ManifoldNotes notes;
    // Before the actors: their bodies and shapes go first.
    SlotPool<btRigidBody> rigidBodies;
    SlotPool<Actor> actorSlots;
    ShapeCache shapes;
    std::vector<Ref<Rigidbody>> spinning;  // bodies with an angular acceleration to add

    std::vector<SlotPool<Actor>::Ptr> actors;
    // The newest transform and layer versions when every actor was last known to be in place.
    struct {
        uint64_t transforms = 0, layers = 0;
    } stillSince;
    std::unordered_map<const GameObject*, Actor*> byObject;
    uint32_t collide[32];
    bool matrixDirty = false;
    uint32_t nextColliderId = 1;

    // Contact pairs, keyed by the two colliders' world ids.
    struct Pair {
        Ref<Collider> a, b;
        uint32_t stamp = 0;
        bool trigger = false;
        bool fresh = false;        // entered in this step
        Vec3 relativeVelocity{0};  // of b relative to a
    };
    std::vector<Pair> pairs;  // dense; `pairIndex` maps a key to its slot
    std::vector<uint64_t> pairKeys;
    PairIndex pairIndex;
    uint32_t stepStamp = 0;

    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Vec3 relativeVelocity{0};
        std::vector<ContactPoint> contacts;  // seen from a
    };
    std::vector<Event> events;
    bool dispatching = false;

    // Touching manifolds that somebody listens to, as of `heardVersion` of the components.
    std::vector<btPersistentManifold*> heard;
    uint64_t heardVersion = ~uint64_t{0};

    Impl() {
        for (auto& row : collide)
            row = 0xFFFFFFFFu;
        world.setGravity(btVector3(0, -9.81f, 0));
        gContactStartedCallback = &ManifoldStarted;
        gContactEndedCallback = &ManifoldEnded;
    }

    ~Impl() {
        for (auto& a : actors)
            Strip(*a, true);
    }

    // ------------------------------------------------------------------ pairing rules

    // The rules beyond layers, for a new pair of our own objects.
    static bool ShouldPair(const Handle& h0, const Handle& h1) {
        if (h0.actor == h1.actor) return false;
        // Colliders carried by a body or mover never meet it (they move as one).
        if (h0.carrier == h1.actor->object || h1.carrier == h0.actor->object) return false;
        if (h0.trigger || h1.trigger) return h0.mobile || h1.mobile;
        return h0.dynamic || h1.dynamic;
    }

    // Layer rules live in the broadphase proxies: an object's group is its layer's bit, its mask
    // the layers it meets.
    static int LayerGroup(int layer) {
        return static_cast<int>(LayerBit(layer));
    }
    int LayerMask(int layer) const {
        return static_cast<int>(collide[layer & 31]);
    }

    void Stamp(Handle& h, const Actor& a) {
        h.notes = &notes;
        h.layer = a.layer;
        const Actor* carrier = MovingAncestor(*a.object);
        h.carrier = carrier ? carrier->object : nullptr;
        h.mobile = a.rigid != nullptr || a.mover != nullptr || a.body != nullptr || carrier;
        h.dynamic = a.body && !a.body->IsKinematic();
    }

    // The nearest strict ancestor whose object has a body or a mover (it carries `go` along).
    const Actor* MovingAncestor(const GameObject& go) const {
        for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) {
            auto it = byObject.find(&t->GetGameObject());
            if (it != byObject.end() && (it->second->body || it->second->mover)) return it->second;
        }
        return nullptr;
    }

    // Where a collider's physics lives: a solid collider without a body of its own joins the
    // nearest ancestor's body; everything else stays with its own object.
    GameObject& HostFor(Collider& c) {
        GameObject& own = c.GetGameObject();
        if (c.IsTrigger() || dynamic_cast<CharacterController*>(&c)) return own;
        auto self = byObject.find(&own);
        if (self != byObject.end() && self->second->body) return own;
        for (Transform* t = own.GetTransform().Parent(); t; t = t->Parent()) {
            auto it = byObject.find(&t->GetGameObject());
            if (it != byObject.end() && it->second->body) return t->GetGameObject();
        }
        return own;
    }

    void Attach(Collider& c) {
        GameObject& host = HostFor(c);
        c.host_ = &host;
        Actor* a = ActorOf(host, true);
        if (std::find(a->colliders.begin(), a->colliders.end(), &c) == a->colliders.end())
            a->colliders.push_back(&c);
        Build(*a);
    }

    void Detach(Collider& c) {
        GameObject* host = c.host_ ? c.host_ : &c.GetGameObject();
        c.host_ = nullptr;
        Actor* a = ActorOf(*host, false);
        if (!a) return;
        auto it = std::find(a->colliders.begin(), a->colliders.end(), &c);
        if (it == a->colliders.end()) return;
        a->colliders.erase(it);
        Build(*a);
    }

    // After `root` gained or lost a body or mover: colliders below it may change host, and
    // triggers below it change whether they count as moving.
    void Rehome(GameObject& root) {
        std::vector<Ref<Collider>> below;
        for (Collider* c : root.GetComponentsInChildren<Collider>(true))
            if (&c->GetGameObject() != &root && c->inWorld_ && c->host_) below.emplace_back(c);
        for (auto& r : below) {
            Collider* c = r.Get();
            if (!c || !c->host_) continue;
            if (&HostFor(*c) != c->host_ || c->IsTrigger()) {
                Detach(*c);
                Attach(*c);
            }
        }
    }

    // ------------------------------------------------------------------ actors

    Actor* ActorOf(GameObject& go, bool create) {
        auto it = byObject.find(&go);
        if (it != byObject.end()) return it->second;
        if (!create) return nullptr;
        auto a = actorSlots.Make();
        a->object = &go;
        a->index = actors.size();
        Actor* raw = a.get();
        actors.push_back(std::move(a));
        byObject[&go] = raw;
        return raw;
    }

    void DropActor(Actor& a) {
        Strip(a, true);
        byObject.erase(a.object);
        size_t i = a.index;
        if (i + 1 != actors.size()) {
            std::swap(actors[i], actors.back());
            actors[i]->index = i;
        }
        actors.pop_back();
    }

    // Takes every Bullet object of `a` out of the world; keeps the body unless `all`.
    void Strip(Actor& a, bool all) {
        if (a.rigid && a.rigid->isInWorld()) world.removeRigidBody(a.rigid.get());
        for (auto& p : a.parts)
            world.removeCollisionObject(p->object.get());
        a.parts.clear();
        a.hasParts = false;
        if (all) {
            if (a.body) a.body->body_ = nullptr;
            a.rigid.reset();
        }
        if (a.rigid) a.rigid->setCollisionShape(nullptr);
        a.bodyShape.reset();
        a.childShapes.clear();
        a.bodyColliders.clear();
        a.hosted.clear();
        a.hasHosted = false;
        a.compound = false;
        a.dynamic = false;
    }

    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const {
        auto* h = static_cast<Handle*>(obj->getUserPointer());
        if (!h) return nullptr;
        if (h->collider) return h->collider;
        const Actor& a = *h->actor;
        if (a.bodyColliders.empty()) return nullptr;
        if (a.compound && childIndex >= 0 && childIndex < static_cast<int>(a.bodyColliders.size()))
            return a.bodyColliders[static_cast<size_t>(childIndex)];
        return a.bodyColliders.front();
    }

    std::shared_ptr<btCollisionShape> MakeShape(Collider& c, Vec3 scale) {
        std::string error;
        auto shape = c.CreateShape(scale, error);
        if (!shape) {
            Log::Error(std::string(c.Type().name) + " on " + c.GetGameObject().Name() +
                       " left out of the physics world: " + error);
            c.shapeValid_ = false;
            return nullptr;
        }
        c.shapeValid_ = true;
        return shapes.Share(std::move(shape));
    }

    // Recreates the Bullet objects of `a` from its components.
    void Build(Actor& a) {
        Vec3 velocity{0}, angular{0};
        const bool hadBody = a.rigid && a.rigid->isInWorld();
        if (hadBody) {
            velocity = ToVec(a.rigid->getLinearVelocity());
            angular = ToVec(a.rigid->getAngularVelocity());
        }
        Strip(a, false);
        if (!a.body && a.rigid) {
            a.rigid.reset();
        }
        if (!a.body && a.colliders.empty()) {
            DropActor(a);
            return;
        }
        Transform& t = a.object->GetTransform();
        a.scale = t.LossyScale();
        a.layer = a.object->Layer();
        a.version = t.Version();
        const Vec3 pos = t.Position();
        const Quat rot = t.Rotation();
        a.lastPosition = pos;
        const btTransform pose = Pose(pos, rot);
        // Pairing rules read whether the object moves, and Bullet pairs new objects as soon as
        // they are added: settle the mover and the body before any part goes in.
        a.mover = nullptr;
        for (Collider* c : a.colliders)
            if (auto* cc = dynamic_cast<CharacterController*>(c); cc && !a.mover) a.mover = cc;
        std::vector<Collider*> solids, others;
        for (Collider* c : a.colliders) {
            const bool solid = !c->IsTrigger() && !dynamic_cast<CharacterController*>(c);
            if (a.body && solid)
                solids.push_back(c);
            else if (&c->GetGameObject() == a.object)
                others.push_back(c);
            // (a child's solid collider left without a body is re-homed by the caller)
        }
        if (a.body) BuildBody(a, solids, pose, velocity, angular);
        for (Collider* c : others)
            AddPart(a, *c, pose, c == a.mover);
    }

    void BuildBody(Actor& a, const std::vector<Collider*>& solids, const btTransform& pose,
                   Vec3 velocity, Vec3 angular) {
        // The body: its solid colliders as one shape.
        struct Built {
            Collider* collider;
            std::shared_ptr<btCollisionShape> shape;
            btTransform local;
        };
        std::vector<Built> built;
        const Transform& bt = a.object->GetTransform();
        const Quat inv = glm::inverse(bt.Rotation());
        bool offset = false;
        for (Collider* c : solids) {
            const bool own = &c->GetGameObject() == a.object;
            const Transform& ct = c->GetTransform();
            const Vec3 scale = own ? a.scale : ct.LossyScale();
            auto shape = MakeShape(*c, scale);
            if (!shape) continue;
            // A child's collider is fixed to the body where it sat when it joined.
            const Quat rot = own ? Quat(1, 0, 0, 0) : inv * ct.Rotation();
            const Vec3 pos = own ? Vec3(0) : inv * (ct.Position() - bt.Position());
            const Vec3 at = pos + rot * (c->Center() * scale);
            if (!own) {
                a.hosted.push_back({c, pos, rot, scale});
                a.hasHosted = true;
            }
            offset = offset || !own || c->Center() != Vec3(0);
            built.push_back({c, std::move(shape), btTransform(Bt(rot), Bt(at))});
        }
        const bool needCompound = built.size() != 1 || offset;
        if (needCompound) {
            auto comp = std::make_shared<btCompoundShape>(true, static_cast<int>(built.size()));
            for (auto& b : built) {
                comp->addChildShape(b.local, b.shape.get());
                a.bodyColliders.push_back(b.collider);
                a.childShapes.push_back(std::move(b.shape));
            }
            a.bodyShape = std::move(comp);
            a.compound = true;
        } else {
            a.bodyColliders.push_back(built[0].collider);
            a.bodyShape = std::move(built[0].shape);
        }

        Rigidbody& rb = *a.body;
        const bool kinematic = rb.IsKinematic();
        const float mass = kinematic ? 0.f : rb.Mass();
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (!built.empty()) a.bodyShape->calculateLocalInertia(mass, inertia);
            if (!(inertia.length2() > 0) || !std::isfinite(inertia.length2())) {
                const float i = 0.4f * mass * 0.25f;  // a solid ball of radius 0.5
                inertia.setValue(i, i, i);
            }
        }
        if (!a.rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, a.bodyShape.get(),
                                                          inertia);
            a.rigid = rigidBodies.Make(info);
            velocity = rb.velocity_;
            angular = rb.angularVelocity_;
        } else {
            a.rigid->setCollisionShape(a.bodyShape.get());
            a.rigid->setMassProps(mass, inertia);
        }
        btRigidBody& body = *a.rigid;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        a.bodyHandle = Handle{&a, nullptr, false};
        Stamp(a.bodyHandle, a);
        body.setUserPointer(&a.bodyHandle);
        body.setUserIndex(kWorldObject);
        rb.body_ = &body;
        a.dynamic = !kinematic;
        world.addRigidBody(&body, LayerGroup(a.layer), LayerMask(a.layer));
        rb.ApplyProperties();  // after adding: the world sets its own gravity on add
        if (kinematic) {
            body.setActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
            body.setLinearVelocity(Bt(velocity));
            body.setAngularVelocity(Bt(angular));
        }
        body.updateInertiaTensor();
    }

    void AddPart(Actor& a, Collider& c, const btTransform& pose, bool mover) {
        auto shape = MakeShape(c, a.scale);
        if (!shape) return;
        auto part = std::make_unique<Actor::Part>();
        part->collider = &c;
        part->offset = btTransform(btQuaternion::getIdentity(), Bt(c.Center() * a.scale));
        part->shape = std::move(shape);
        part->object = std::make_unique<btCollisionObject>();
        part->object->setCollisionShape(part->shape.get());
        part->object->setWorldTransform(pose * part->offset);
        int flags = 0;
        if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (mover || a.body)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        part->object->setCollisionFlags(flags);
        part->handle = Handle{&a, &c, c.IsTrigger()};
        Stamp(part->handle, a);
        part->object->setUserPointer(&part->handle);
        part->object->setUserIndex(kWorldObject);
        world.addCollisionObject(part->object.get(), LayerGroup(a.layer), LayerMask(a.layer));
        // Static solids rest like Bullet's own static bodies; triggers and movers stay awake so
        // their overlaps are always brought up to date.
        if (c.IsTrigger() || mover || a.body)
            part->object->setActivationState(DISABLE_DEACTIVATION);
        else
            part->object->setActivationState(ISLAND_SLEEPING);
        a.parts.push_back(std::move(part));
        a.hasParts = true;
    }

    void PlaceParts(Actor& a, const btTransform& pose) {
        for (auto& p : a.parts) {
            p->object->setWorldTransform(pose * p->offset);
            world.updateSingleAabb(p->object.get());
        }
    }

    // ------------------------------------------------------------------ transforms in

    // Takes in transforms moved by game code since the last look; before a step (`dt` > 0)
    // also notes each actor's velocity, in the same pass over the actors. When no transform
    // and no layer has changed since every actor was last in place (after a look, or after a
    // step wrote its bodies back), there is nothing to take in.
    void Sync(float dt = 0) {
        if (matrixDirty) {
            matrixDirty = false;
            for (size_t i = actors.size(); i-- > 0;)
                if (i < actors.size()) Build(*actors[i]);
        }
        const bool still = Transform::LatestVersion() == stillSince.transforms &&
                           GameObject::LayersVersion() == stillSince.layers;
        if (still && dt <= 0) return;
        const float invDt = dt > 0 ? 1.f / dt : 0.f;
        for (size_t i = 0; i < actors.size(); ++i) {
            Actor& a = *actors[i];
            if (!still) SyncActor(a);
            if (dt > 0) BeforeStep(a, invDt);
        }
        if (!still) stillSince = {Transform::LatestVersion(), GameObject::LayersVersion()};
    }

    void SyncActor(Actor& a) {
        Transform& t = a.object->GetTransform();
        if (a.layer != a.object->Layer() || (a.hasHosted && HostedMoved(a))) {
            Build(a);
            return;
        }
        const uint64_t v = t.Version();
        if (v == a.version) return;
        a.version = v;
        if (!SameScale(t.LossyScale(), a.scale)) {
            Build(a);
            return;
        }
        const btTransform pose = Pose(t.Position(), t.Rotation());
        if (a.rigid) {
            a.rigid->setWorldTransform(pose);
            if (a.Dynamic()) {
                a.rigid->setInterpolationWorldTransform(pose);
                a.rigid->activate(true);
            }
            world.updateSingleAabb(a.rigid.get());
        }
        PlaceParts(a, pose);
    }

    // The velocity an actor comes into the step with (contacts report it).
    static void BeforeStep(Actor& a, float invDt) {
        if (a.rigid) {
            if (a.Dynamic()) {
                a.preStepVelocity = ToVec(a.rigid->getLinearVelocity());
            } else {
                const Vec3 p = ToVec(a.rigid->getWorldTransform().getOrigin());
                a.preStepVelocity = (p - a.lastPosition) * invDt;
                a.lastPosition = p;
            }
        } else if (a.mover) {
            a.preStepVelocity = a.moverDisplacement * invDt;
            a.moverDisplacement = Vec3(0);
        }
    }

    // Whether game code moved a child collider within its body since the body was built.
    bool HostedMoved(const Actor& a) const {
        const Transform& bt = a.object->GetTransform();
        const Quat inv = glm::inverse(bt.Rotation());
        for (const auto& h : a.hosted) {
            const Transform& ct = h.collider->GetTransform();
            const Vec3 pos = inv * (ct.Position() - bt.Position());
            const Quat rot = inv * ct.Rotation();
            if (glm::length(pos - h.position) > 1e-4f ||
                std::abs(glm::dot(rot, h.rotation)) < 0.99999f ||
                !SameScale(ct.LossyScale(), h.scale))
                return true;
        }
        return false;
    }

    // ------------------------------------------------------------------ step

    void Step(float dt) {
        // Spin asked for as an angular acceleration is a change of angular velocity now.
        for (auto& ref : spinning) {
            Rigidbody* rb = ref.Get();
            if (!rb || rb->pendingAngularAcceleration_ == Vec3(0)) continue;
            Actor* a = ActorOf(rb->GetGameObject(), false);
            if (!a || a->body != rb || !a->Dynamic()) continue;
            a->rigid->setAngularVelocity(a->rigid->getAngularVelocity() +
                                         Bt(rb->pendingAngularAcceleration_ * dt) *
                                             a->rigid->getAngularFactor());
            rb->pendingAngularAcceleration_ = Vec3(0);
            a->rigid->activate(true);
        }
        spinning.clear();
        Sync(dt);

        world.stepSimulation(dt, 0, dt);

        // Objects under a moved body move with it, and their own colliders follow at the
        // next look.
        bool carried = false;
        for (auto& ap : actors) {
            Actor& a = *ap;
            if (!a.Dynamic() || !a.rigid->isActive()) continue;
            const btTransform& pose = a.rigid->getWorldTransform();
            Transform& t = a.object->GetTransform();
            t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
            a.version = t.Version();
            if (a.hasParts) PlaceParts(a, pose);
            carried = carried || t.ChildCount() > 0;
        }
        stillSince = {carried ? 0 : Transform::LatestVersion(), GameObject::LayersVersion()};
        CollectContacts();
    }

    // ------------------------------------------------------------------ contacts

    static uint64_t Key(uint32_t x, uint32_t y) {
        if (x > y) std::swap(x, y);
        return (static_cast<uint64_t>(x) << 32) | y;
    }

    Vec3 VelocityOf(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            auto it = byObject.find(&t->GetGameObject());
            if (it != byObject.end() && (it->second->rigid || it->second->mover))
                return it->second->preStepVelocity;
        }
        return Vec3(0);
    }

    static uint32_t CallbacksOn(const GameObject& go) {
        uint32_t bits = 0;
        for (auto& c : go.Components())
            bits |= c->Type().callbacks;
        return bits;
    }

    // Whom a touch of this actor is told to: the behaviours on each collider's object and on
    // the object of the body it belongs to.
    uint32_t Listeners(Actor& a) {
        const uint64_t v = detail::ComponentsVersion();
        if (a.listenersVersion == v) return a.listeners;
        uint32_t bits = CallbacksOn(*a.object);
        auto add = [&](const Collider* c) {
            if (&c->GetGameObject() != a.object) bits |= CallbacksOn(c->GetGameObject());
            if (const Rigidbody* rb = c->AttachedRigidbody();
                rb && &rb->GetGameObject() != a.object)
                bits |= CallbacksOn(rb->GetGameObject());
        };
        for (const Collider* c : a.colliders)
            add(c);
        for (const Collider* c : a.bodyColliders)
            add(c);
        a.listeners = bits & (kCallsTriggers | kCallsContacts);
        a.listenersVersion = v;
        return a.listeners;
    }

    // Whether anybody hears about the touches of manifold `m`.
    bool Heard(const btPersistentManifold& m) {
        const Handle* h0 = HandleOf(m.getBody0());
        const Handle* h1 = HandleOf(m.getBody1());
        if (!h0 || !h1) return false;
        // Touches nobody listens for are not followed: a pile of plain boxes costs nothing
        // here. (A pair whose last listener went away ends with an exit told to no one.)
        const uint32_t heard = Listeners(*h0->actor) | Listeners(*h1->actor);
        const bool triggerPair = h0->trigger || h1->trigger;
        return (heard & (triggerPair ? kCallsTriggers : kCallsContacts)) != 0;
    }

    // Brings `heard` (the touching manifolds somebody listens to) up to date: from Bullet's
    // started and ended notes, or from every manifold after listeners may have changed.
    // Keeps `heard` in an order that depends only on the run (not on the narrow phase's
    // threads): the manifolds followed before in their order, then the new ones in the
    // dispatcher's; after a fresh look, the dispatcher's.
    void UpdateHeard() {
        // The notes first: a followed manifold whose end is noted may be gone already.
        bool gaps = false;
        const size_t before = heard.size();
        for (const auto& note : notes.Take()) {
            auto* m = const_cast<btPersistentManifold*>(note.manifold);
            if (note.heardSlot >= 0) {
                // Compared, never read.
                const auto slot = static_cast<size_t>(note.heardSlot);
                if (slot < heard.size() && heard[slot] == m) {
                    heard[slot] = nullptr;
                    gaps = true;
                }
            } else if (!Followed(*m) && Heard(*m)) {
                Hear(m);
            }
        }
        const uint64_t v = detail::ComponentsVersion();
        if (v == heardVersion) {
            if (!gaps && heard.size() == before) return;
            // Gaps out (order kept), then the new ones in the dispatcher's order.
            size_t kept = 0, keptBefore = 0;
            for (size_t i = 0; i < heard.size(); ++i) {
                if (!heard[i]) continue;
                if (i < before) ++keptBefore;
                heard[kept++] = heard[i];
            }
            heard.resize(kept);
            std::sort(heard.begin() + static_cast<std::ptrdiff_t>(keptBefore), heard.end(),
                      [](const btPersistentManifold* a, const btPersistentManifold* b) {
                          return a->m_index1a < b->m_index1a;
                      });
            for (size_t i = 0; i < heard.size(); ++i)
                HeardMark(*heard[i]) = static_cast<int>(i) + 1;
            return;
        }
        // Listeners may have come or gone: every touching manifold is looked at again.
        heardVersion = v;
        for (btPersistentManifold* m : heard)
            if (m) HeardMark(*m) = 0;
        heard.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0 && Heard(*m)) Hear(m);
        }
    }

    bool Followed(btPersistentManifold& m) const {
        const int mark = HeardMark(m);
        return mark > 0 && static_cast<size_t>(mark) <= heard.size() &&
               heard[static_cast<size_t>(mark - 1)] == &m;
    }

    void Hear(btPersistentManifold* m) {
        heard.push_back(m);
        HeardMark(*m) = static_cast<int>(heard.size());
    }

    void CollectContacts() {
        ++stepStamp;
        UpdateHeard();
        for (btPersistentManifold* m : heard) {
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const auto* h0 = HandleOf(m->getBody0());
            const auto* h1 = HandleOf(m->getBody1());
            if (!h0 || !h1) continue;
            // Only a body made of several colliders can touch through more than one pair.
            const bool several =
                (!h0->collider && h0->actor->compound) || (!h1->collider && h1->actor->compound);
            uint64_t lastKey = 0;
            for (int k = 0; k < (several ? points : 1); ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                Collider* c0 = h0->collider ? h0->collider : ColliderOf(m->getBody0(), cp.m_index0);
                Collider* c1 = h1->collider ? h1->collider : ColliderOf(m->getBody1(), cp.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const uint64_t key = Key(c0->worldId_, c1->worldId_);
                if (key == lastKey) continue;
                lastKey = key;
                const uint32_t slot = pairIndex.Find(key);
                if (slot != PairIndex::kNone) {
                    pairs[slot].stamp = stepStamp;
                    continue;
                }
                pairIndex.Insert(key, static_cast<uint32_t>(pairs.size()));
                pairKeys.push_back(key);
                pairs.emplace_back();
                Pair& p = pairs.back();
                p.stamp = stepStamp;
                const bool aIsBody0 = c0->worldId_ < c1->worldId_;
                if (!aIsBody0) std::swap(c0, c1);
                p.a = c0;
                p.b = c1;
                p.trigger = c0->IsTrigger() || c1->IsTrigger();
                p.fresh = true;
                p.relativeVelocity = VelocityOf(*c1) - VelocityOf(*c0);
                Event e{p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                        c0,
                        c1,
                        p.relativeVelocity,
                        {}};
                if (!p.trigger) {
                    for (int q = 0; q < points; ++q) {
                        const btManifoldPoint& pt = m->getContactPoint(q);
                        // Bullet's normal points from body 1 to body 0.
                        Vec3 normal = ToVec(pt.m_normalWorldOnB);
                        if (!aIsBody0) normal = -normal;
                        e.contacts.push_back(
                            {ToVec(aIsBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()),
                             normal, pt.getDistance(), c0, c1});
                    }
                }
                events.push_back(std::move(e));
            }
        }
        for (size_t i = 0; i < pairs.size();) {
            Pair& p = pairs[i];
            if (p.stamp == stepStamp) {
                if (p.trigger && !p.fresh)
                    events.push_back({EventKind::TriggerStay, p.a, p.b, p.relativeVelocity, {}});
                p.fresh = false;
                ++i;
                continue;
            }
            events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                              p.a,
                              p.b,
                              p.relativeVelocity,
                              {}});
            pairIndex.Erase(pairKeys[i]);
            if (i + 1 != pairs.size()) {
                pairs[i] = std::move(pairs.back());
                pairKeys[i] = pairKeys.back();
                pairIndex.Set(pairKeys[i], static_cast<uint32_t>(i));
            }
            pairs.pop_back();
            pairKeys.pop_back();
        }
    }

    static void Deliver(EventKind kind, Collider& self, Collider& other, Vec3 relativeVelocity,
                        const std::vector<ContactPoint>& contacts, bool flip) {
        // An exit is told only to a side that is still in the world, about one that still
        // exists (a destroyed collider cannot be handed over).
        std::vector<Ref<Behaviour>> receivers;
        for (Behaviour* b : self.GetGameObject().GetComponents<Behaviour>())
            receivers.emplace_back(b);
        if (Rigidbody* rb = self.AttachedRigidbody();
            rb && &rb->GetGameObject() != &self.GetGameObject())
            for (Behaviour* b : rb->GetGameObject().GetComponents<Behaviour>())
                receivers.emplace_back(b);
        Ref<Collider> selfRef(self), otherRef(other);
        Collision collision;
        const bool isCollision =
            kind == EventKind::CollisionEnter || kind == EventKind::CollisionExit;
        if (isCollision) {
            collision.collider = &other;
            collision.gameObject = &other.GetGameObject();
            collision.rigidbody = other.AttachedRigidbody();
            collision.transform = &other.GetTransform();
            collision.relativeVelocity = flip ? -relativeVelocity : relativeVelocity;
            collision.contacts = contacts;
            if (flip)
                for (auto& c : collision.contacts) {
                    c.normal = -c.normal;
                    std::swap(c.thisCollider, c.otherCollider);
                }
        }
        for (auto& r : receivers) {
            Behaviour* b = r.Get();
            if (!b || !b->IsActiveAndEnabled()) continue;
            if (!selfRef || !otherRef) return;
            switch (kind) {
                case EventKind::TriggerEnter:
                    b->OnTriggerEnter(other);
                    break;
                case EventKind::TriggerStay:
                    b->OnTriggerStay(other);
                    break;
                case EventKind::TriggerExit:
                    b->OnTriggerExit(other);
                    break;
                case EventKind::CollisionEnter:
                    b->OnCollisionEnter(collision);
                    break;
                case EventKind::CollisionExit:
                    b->OnCollisionExit(collision);
                    break;
            }
        }
    }

    void Dispatch() {
        if (dispatching) return;
        dispatching = true;
        auto batch = std::move(events);
        events.clear();
        for (auto& e : batch) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (!a || !b) continue;
            const bool exit =
                e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
            if (!exit || a->InWorld())
                Deliver(e.kind, *a, *b, e.relativeVelocity, e.contacts, false);
            a = e.a.Get();
            b = e.b.Get();
            if (!a || !b) continue;
            if (!exit || b->InWorld())
                Deliver(e.kind, *b, *a, e.relativeVelocity, e.contacts, true);
        }
        dispatching = false;
    }

    // ------------------------------------------------------------------ queries

    bool LayerIn(const Collider& c, int mask) const {
        return (static_cast<uint32_t>(mask) & LayerBit(c.GetGameObject().Layer())) != 0;
    }

    // Colliders whose volume holds `point`.
    std::unordered_set<const Collider*> Containing(Vec3 point) {
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            std::unordered_set<const Collider*> found;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int index0, const btCollisionObjectWrapper* w1, int,
                                     int index1) override {
                if (cp.getDistance() >= 0) return 0;
                const bool zeroIsProbe = w0->getCollisionObject()->getUserPointer() == nullptr;
                const auto* w = zeroIsProbe ? w1 : w0;
                Collider* c =
                    impl->ColliderOf(w->getCollisionObject(), zeroIsProbe ? index1 : index0);
                if (c) found.insert(c);
                return 0;
            }
        } cb;
        cb.impl = this;
        btSphereShape probe(1e-4f);
        btCollisionObject obj;
        obj.setCollisionShape(&probe);
        obj.setWorldTransform(Pose(point, Quat(1, 0, 0, 0)));
        world.contactTest(&obj, cb);
        return std::move(cb.found);
    }

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int mask,
                 const RaycastOptions& options) {
        hit = RaycastHit{};
        if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || std::isnan(maxDistance)) {
            Log::Error("Physics.Raycast: origin or direction is not a finite number");
            return false;
        }
        const float len = glm::length(direction);
        if (len < 1e-8f || maxDistance <= 0) return false;
        const Vec3 dir = direction / len;
        if (options.syncTransforms) Sync();
        // An endless ray ends just past the farthest object: a shorter ray keeps the hit
        // fraction (a float) precise.
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        const btVector3 o = Bt(origin);
        float far = 0;
        for (int k = 0; k < 8; ++k) {
            const btVector3 corner((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(),
                                   (k & 4) ? hi.z() : lo.z());
            far = std::max(far, static_cast<float>((corner - o).length()));
        }
        const float reach = std::min(maxDistance, far + 1.f);
        std::unordered_set<const Collider*> inside;
        if (!options.hitFromInside) inside = Containing(origin);

        struct Cb : btCollisionWorld::RayResultCallback {
            Impl* impl;
            const std::unordered_set<const Collider*>* inside;
            const RaycastOptions* options;
            int mask;
            Collider* collider = nullptr;
            btVector3 normal;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                auto* h = static_cast<Handle*>(obj->getUserPointer());
                if (!h) return false;
                if (options->ignore && h->actor->object == options->ignore) return false;
                if (h->trigger && !options->hitTriggers) return false;
                return true;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorld) override {
                const auto* h = static_cast<Handle*>(r.m_collisionObject->getUserPointer());
                const int child = (h && !h->collider && r.m_localShapeInfo)
                                      ? r.m_localShapeInfo->m_triangleIndex
                                      : -1;
                Collider* c = impl->ColliderOf(r.m_collisionObject, child);
                if (!c || inside->count(c) || !impl->LayerIn(*c, mask)) return m_closestHitFraction;
                if (c->IsTrigger() && !options->hitTriggers) return m_closestHitFraction;
                if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                collider = c;
                normal = normalInWorld ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() *
                                             r.m_hitNormalLocal;
                return r.m_hitFraction;
            }
        } cb;
        cb.impl = this;
        cb.inside = &inside;
        cb.options = &options;
        cb.mask = mask;
        const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
        world.rayTest(from, to, cb);
        if (!cb.collider) return false;
        hit.distance = cb.m_closestHitFraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = Math::Normalized(ToVec(cb.normal));
        hit.collider = cb.collider;
        hit.rigidbody = cb.collider->AttachedRigidbody();
        hit.transform = &cb.collider->GetTransform();
        return true;
    }

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int mask) {
        std::vector<Collider*> out;
        if (!Math::IsFinite(center) || !std::isfinite(radius) || radius <= 0) {
            if (!(radius == 0)) Log::Error("Physics.OverlapSphere: bad centre or radius");
            return out;
        }
        Sync();
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            int mask;
            std::vector<Collider*>* out;
            std::unordered_set<const Collider*> seen;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int index0, const btCollisionObjectWrapper* w1, int,
                                     int index1) override {
                if (cp.getDistance() > 0) return 0;
                const bool zeroIsProbe = w0->getCollisionObject()->getUserPointer() == nullptr;
                const auto* w = zeroIsProbe ? w1 : w0;
                Collider* c =
                    impl->ColliderOf(w->getCollisionObject(), zeroIsProbe ? index1 : index0);
                if (c && impl->LayerIn(*c, mask) && seen.insert(c).second) out->push_back(c);
                return 0;
            }
        } cb;
        cb.impl = this;
        cb.mask = mask;
        cb.out = &out;
        btSphereShape probe(radius);
        btCollisionObject obj;
        obj.setCollisionShape(&probe);
        obj.setWorldTransform(Pose(center, Quat(1, 0, 0, 0)));
        world.contactTest(&obj, cb);
        return out;
    }

    // ------------------------------------------------------------------ character mover

    // Fraction of the way from `from` to `to` the shape can travel, and the normal it meets.
    float Sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const Actor& self, Vec3& normal) {
        struct Cb : btCollisionWorld::ClosestConvexResultCallback {
            Impl* impl;
            const Actor* self;
            btVector3 dir;
            Cb(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                auto* h = static_cast<Handle*>(obj->getUserPointer());
                if (!h || h->trigger || h->actor == self) return false;
                if (!(impl->collide[self->layer & 31] & LayerBit(h->actor->layer))) return false;
                // Solid colliders on the mover's own children do not block it.
                if (h->actor->object->GetTransform().IsChildOf(self->object->GetTransform()))
                    return false;
                return true;
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool normalInWorld) override {
                btVector3 n = normalInWorld
                                  ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
                // Surfaces we slide along or move away from do not stop the sweep.
                if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
                return ClosestConvexResultCallback::addSingleResult(r, true);
            }
        };
        const btVector3 f = Bt(from), t = Bt(to);
        if ((t - f).length2() < 1e-12f) return 1.f;
        Cb cb(f, t);
        cb.impl = this;
        cb.self = &self;
        cb.dir = (t - f).normalized();
        const btQuaternion id = btQuaternion::getIdentity();
        world.convexSweepTest(&shape, btTransform(id, f), btTransform(id, t), cb, 0.f);
        if (!cb.hasHit()) return 1.f;
        normal = Math::Normalized(ToVec(cb.m_hitNormalWorld));
        return static_cast<float>(cb.m_closestHitFraction);
    }

    Vec3 Slide(const btConvexShape& shape, Vec3 pos, Vec3 move, const Actor& self, float skin,
               float minGroundY, bool stopOnGround, int& flags) {
        const bool rising = move.y > 1e-6f;
        for (int iter = 0; iter < 5; ++iter) {
            const float len = glm::length(move);
            if (len < 1e-6f) break;
            Vec3 normal{0};
            const float f = Sweep(shape, pos, pos + move, self, normal);
            if (f >= 1.f) {
                pos += move;
                break;
            }
            const Vec3 dir = move / len;
            pos += dir * (std::max(0.f, f * len - skin));
            if (normal.y >= minGroundY)
                flags |= CollidedBelow;
            else if (normal.y < -0.5f)
                flags |= CollidedAbove;
            else
                flags |= CollidedSides;
            if (stopOnGround && normal.y >= minGroundY) break;
            Vec3 rest = dir * (len * (1.f - f));
            const bool steep = normal.y < minGroundY && normal.y > -0.5f;
            const Vec3 flat(normal.x, 0, normal.z);
            if (steep && !rising && glm::length(flat) > 1e-4f) {
                // Too steep to walk: slide along it sideways, never up it.
                const Vec3 n = glm::normalize(flat);
                rest -= n * glm::dot(rest, n);
                rest.y = std::min(rest.y, 0.f);
            } else {
                rest -= normal * glm::dot(rest, normal);
            }
            move = rest;
        }
        return pos;
    }

    // Pushes the capsule out of anything it already overlaps.
    Vec3 Depenetrate(Actor::Part& part, Vec3 pos, const Actor& self) {
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            const Actor* self;
            const btCollisionObject* me;
            btVector3 push{0, 0, 0};
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                auto* h = static_cast<Handle*>(obj->getUserPointer());
                if (!h || h->trigger || h->actor == self) return false;
                if (!(impl->collide[self->layer & 31] & LayerBit(h->actor->layer))) return false;
                return !h->actor->object->GetTransform().IsChildOf(self->object->GetTransform());
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                const btScalar d = cp.getDistance();
                if (d >= -1e-3f) return 0;
                btVector3 n = cp.m_normalWorldOnB;  // from B towards A
                if (w0->getCollisionObject() != me) n = -n;
                const btVector3 p = n * -d;
                for (int axis = 0; axis < 3; ++axis)
                    if (std::abs(p[axis]) > std::abs(push[axis])) push[axis] = p[axis];
                return 0;
            }
        };
        for (int iter = 0; iter < 4; ++iter) {
            part.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(pos)));
            Cb cb;
            cb.impl = this;
            cb.self = &self;
            cb.me = part.object.get();
            world.contactTest(part.object.get(), cb);
            if (cb.push.length2() < 1e-8f) break;
            pos += ToVec(cb.push);
        }
        return pos;
    }

    int Move(CharacterController& cc, Vec3 delta) {
        Sync();
        Actor* a = ActorOf(cc.GetGameObject(), false);
        Actor::Part* part = nullptr;
        if (a)
            for (auto& p : a->parts)
                if (p->collider == &cc) part = p.get();
        Transform& t = cc.GetTransform();
        const float dt = Time::DeltaTime();
        if (!part) {
            t.SetPosition(t.Position() + delta);
            cc.flags_ = CollisionNone;
            cc.grounded_ = false;
            cc.velocity_ = dt > 0 ? delta / dt : Vec3(0);
            return CollisionNone;
        }
        const auto& shape = static_cast<const btConvexShape&>(*part->shape);
        const Vec3 offset = cc.Center() * a->scale;
        const Vec3 start = t.Position() + offset;
        const float skin = std::max(0.001f, cc.SkinWidth());
        const float minGroundY = std::cos(Math::Clamp(cc.SlopeLimit(), 0.f, 89.f) * Math::Deg2Rad);

        const Vec3 from = Depenetrate(*part, start, *a);
        const Vec3 horizontal(delta.x, 0, delta.z);
        const Vec3 rise(0, std::max(0.f, delta.y), 0);
        const float fall = std::max(0.f, -delta.y);
        Vec3 pos = from;
        int flags = CollisionNone;
        bool done = false;
        if (glm::length(horizontal) > 1e-6f && cc.StepOffset() > 0) {
            // Step up, across, and back down; kept only if it lands cleanly on walkable ground
            // (otherwise the mover would teeter on ledge edges).
            Vec3 n{0};
            const float up = cc.StepOffset();
            const float f = Sweep(shape, from, from + Vec3(0, up, 0), *a, n);
            const float climbed = std::max(0.f, f * up - (f < 1.f ? skin : 0.f));
            int stepFlags = CollisionNone, downFlags = CollisionNone;
            Vec3 p = Slide(shape, from + Vec3(0, climbed, 0), horizontal + rise, *a, skin,
                           minGroundY, false, stepFlags);
            p = Slide(shape, p, Vec3(0, -(climbed + fall), 0), *a, skin, minGroundY, true,
                      downFlags);
            if ((downFlags & CollidedBelow) && !(downFlags & (CollidedSides | CollidedAbove))) {
                pos = p;
                flags = stepFlags | downFlags;
                done = true;
            }
        }
        if (!done) {
            pos = Slide(shape, from, horizontal + rise, *a, skin, minGroundY, false, flags);
            if (fall > 0)
                pos = Slide(shape, pos, Vec3(0, -fall, 0), *a, skin, minGroundY, true, flags);
        }

        const Vec3 moved = pos - start;
        t.SetPosition(pos - offset);
        a->version = t.Version();
        a->moverDisplacement += moved;
        PlaceParts(*a, Pose(t.Position(), t.Rotation()));
        cc.flags_ = flags;
        cc.grounded_ = (flags & CollidedBelow) != 0;
        cc.velocity_ = dt > 0 ? moved / dt : Vec3(0);
        return flags;
    }
};

// ---------------------------------------------------------------------- PhysicsWorld

namespace {
int g_threads = 0;  // 0: not set
}

void PhysicsWorld::SetThreads(int threads) {
    g_threads = std::max(1, threads);
}

int PhysicsWorld::Threads() {
#if RERIZOR_BULLET_MT
    if (g_threads > 0) return g_threads;
    if (const char* env = std::getenv("RERIZOR_PHYSICS_THREADS"); env && std::atoi(env) > 0)
        return std::atoi(env);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#else
    return 1;
#endif
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
    impl_->Dispatch();
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    if (auto* c = dynamic_cast<Collider*>(&component))
        Unregister(*c);
    else if (auto* b = dynamic_cast<Rigidbody*>(&component))
        Unregister(*b);
}

Vec3 PhysicsWorld::Gravity() const {
    return ToVec(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!Math::IsFinite(gravity)) {
        Log::Error("Physics gravity must be finite; ignored");
        return;
    }
    impl_->world.setGravity(Bt(gravity));
    for (auto& a : impl_->actors)
        if (a->body && a->rigid) a->body->ApplyProperties();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->collide[x] &= ~LayerBit(y);
        else
            impl_->collide[x] |= LayerBit(y);
    };
    set(a, b);
    set(b, a);
    impl_->matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(impl_->collide[a] & LayerBit(b));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, const RaycastOptions& options) {
    return impl_->Raycast(origin, direction, maxDistance, hit, layerMask, options);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask) {
    return impl_->OverlapSphere(center, radius, layerMask);
}

int PhysicsWorld::ObjectCount() const {
    return impl_->world.getNumCollisionObjects();
}

btDiscreteDynamicsWorld* PhysicsWorld::BulletWorld() {
    return &impl_->world;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.worldId_ == 0) collider.worldId_ = impl_->nextColliderId++;
    impl_->Attach(collider);
    if (dynamic_cast<CharacterController*>(&collider)) impl_->Rehome(collider.GetGameObject());
}

void PhysicsWorld::Unregister(Collider& collider) {
    collider.shapeValid_ = false;
    impl_->Detach(collider);
    if (dynamic_cast<CharacterController*>(&collider)) impl_->Rehome(collider.GetGameObject());
}

void PhysicsWorld::Register(Rigidbody& body) {
    Actor* a = impl_->ActorOf(body.GetGameObject(), true);
    if (a->body && a->body != &body) {
        Log::Warning("A second Rigidbody on " + body.GetGameObject().Name() + " is ignored");
        return;
    }
    a->body = &body;
    // Its own solid colliders and those of children without a body of their own join it.
    impl_->Build(*a);
    impl_->Rehome(body.GetGameObject());
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    Actor* a = impl_->ActorOf(body.GetGameObject(), false);
    if (!a || a->body != &body) return;
    if (a->rigid) {
        body.velocity_ = ToVec(a->rigid->getLinearVelocity());
        body.angularVelocity_ = ToVec(a->rigid->getAngularVelocity());
    }
    std::vector<Collider*> children;
    for (Collider* c : a->colliders)
        if (&c->GetGameObject() != a->object) children.push_back(c);
    for (Collider* c : children)
        a->colliders.erase(std::find(a->colliders.begin(), a->colliders.end(), c));
    impl_->Strip(*a, true);
    a->body = nullptr;
    GameObject& object = *a->object;
    impl_->Build(*a);  // may drop the actor
    for (Collider* c : children) {
        c->host_ = nullptr;
        impl_->Attach(*c);
    }
    impl_->Rehome(object);
}

void PhysicsWorld::Refresh(GameObject& object) {
    if (Actor* a = impl_->ActorOf(object, false)) impl_->Build(*a);
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (!collider.host_) return;
    impl_->Detach(collider);
    impl_->Attach(collider);
}

void PhysicsWorld::Teleport(Rigidbody& body, Vec3 position, Quat rotation) {
    Transform& t = body.GetTransform();
    t.SetPositionAndRotation(position, rotation);
    Actor* a = impl_->ActorOf(body.GetGameObject(), false);
    if (!a || !a->rigid) return;
    const btTransform pose = Pose(t.Position(), t.Rotation());
    a->rigid->setWorldTransform(pose);
    if (a->Dynamic()) {
        a->rigid->setInterpolationWorldTransform(pose);
        a->rigid->activate(true);
    }
    impl_->world.updateSingleAabb(a->rigid.get());
    impl_->PlaceParts(*a, pose);
    a->version = t.Version();
}

void PhysicsWorld::QueueSpin(Rigidbody& body) {
    impl_->spinning.emplace_back(body);
}

int PhysicsWorld::MoveCharacter(CharacterController& mover, Vec3 delta) {
    return impl_->Move(mover, delta);
}

}  // namespace Rz
