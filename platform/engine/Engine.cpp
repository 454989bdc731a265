/*
 * Drives scenes, components and modules through a frame and through their lifecycle. Activating an
 * object lists its components by type, wakes them and queues their Start; after Start a behaviour
 * joins the per-frame lists that Frame walks. Callbacks may enable, disable, move or destroy
 * objects at almost any point, so removal leaves holes in the lists, destruction is queued, and
 * loops work on indexes, copies or weak references. DestroyPending later runs the farewell
 * callbacks and frees the objects. The free functions at the end search the type lists of the
 * current engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/engine/FrameStats.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunState.h"

namespace Rz {

namespace {
Engine* g_current = nullptr;
// Moves on when a component is listed or unlisted and when a behaviour goes live or stops, so a
// result cached under an older number is known to be stale. It is shared by all engines of the
// process.
uint64_t g_componentsVersion = 1;
// These index lists_, listDirty_, kListBits and Behaviour::slot_ alike, so their orders must
// agree.
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;
constexpr uint32_t kListBits[3] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};
}  // namespace

Engine::Engine(EngineOptions options) : options_(options) {
    clock_.fixedDeltaTime = options.fixedDeltaTime;
    clock_.maximumDeltaTime = options.maximumDeltaTime;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, false);
    persistent_->persistent_ = true;
    templates_ = std::make_unique<Scene>("Templates", -1, true);
    // Engines nest like a stack: the newest is current and its destructor restores the one before,
    // so they must be destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    Shutdown();
    // A component that outlives these lists must forget the engine, or its destructor would call
    // Untrack on lists already cleared.
    for (auto& list : typeLists_)
        for (Component* c : list)
            c->tracker_ = nullptr, c->trackSlot_ = -1, c->trackType_ = -1;
    typeLists_.clear();
    // Templates and modules go last: components being destroyed may still reach modules.
    templates_.reset();
    modules_.clear();
    g_current = previous_;
    // The last engine of the process takes the run's process-wide state with it.
    if (!g_current) RunState::ResetAll();
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::Shutdown() {
    // The destructor calls this again after an explicit shutdown; the quit callbacks must not run
    // twice.
    if (shutDown_) return;
    shutDown_ = true;
    for (auto* b : FindObjectsOfType<Behaviour>())
        if (b->live_) b->OnApplicationQuit();
    inFrame_ = true;
    // Open scenes go from the back of the list, then the persistent one, then whatever their
    // callbacks queued for destruction.
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    UnloadScene(*persistent_);
    DestroyPending();
    SweepTasks();
    inFrame_ = false;
}

void Engine::SendApplicationPause(bool paused) {
    for (auto* b : FindObjectsOfType<Behaviour>())
        if (b->live_) b->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- frame

void Engine::Frame(double realDelta) {
    const auto started = std::chrono::steady_clock::now();
    if (realDelta < 0) realDelta = 0;
    inFrame_ = true;
    Clock& c = clock_;
    // A long hitch is cut for game time but not for realTime: with a maximum of 0.1 and timeScale
    // 0.5, a delta of 2 s advances gameTime by 0.05 and realTime by 2.
    c.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, c.maximumDeltaTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.gameTime += c.deltaTime;
    c.realTime += realDelta;
    ++c.frameCount;

    MainThread::Drain();
    // Modules are walked by index throughout, which stays valid if a callback adds one.
    for (size_t mi = 0; mi < modules_.size(); ++mi)
        modules_[mi]->BeginFrame();
    // Behaviours enabled since the last pass start before the first fixed step can call them.
    RunPendingStarts();

    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step
    // of 0.02, a delta of 0.05 on an empty accumulator runs two steps and carries 0.01 over. A
    // step length of zero or less runs none.
    while (c.fixedAccumulator + 1e-9 >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
        if (steps == options_.maxFixedStepsPerFrame) {
            c.fixedAccumulator = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        c.inFixedStep = true;
        RunList(kFixed);
        for (size_t mi = 0; mi < modules_.size(); ++mi)
            modules_[mi]->FixedStep(c.fixedDeltaTime);
        RunRoutines(false, true);
        c.inFixedStep = false;
        c.fixedAccumulator -= c.fixedDeltaTime;
        ++steps;
    }

    // Catches behaviours that the fixed steps enabled, so they get Start ahead of this frame's
    // Update.
    RunPendingStarts();
    RunList(kUpdate);
    // The flags differ by place in the frame: (false, true) inside a fixed step, (false, false)
    // after Update, (true, false) after rendering.
    RunRoutines(false, false);
    RunTimers();
    for (size_t mi = 0; mi < modules_.size(); ++mi)
        modules_[mi]->Animate(c.deltaTime, c.unscaledDeltaTime);
    RunList(kLate);
    for (size_t mi = 0; mi < modules_.size(); ++mi)
        modules_[mi]->Render();
    RunRoutines(true, false);

    // Clears out what the frame queued before scenes change; the second call takes whatever was
    // queued while they did.
    DestroyPending();
    RunSceneOps();
    DestroyPending();
    for (size_t mi = 0; mi < modules_.size(); ++mi)
        modules_[mi]->EndFrame();
    // Holes are closed here, after the lists have been walked, because moving entries during
    // RunList would skip some.
    CompactLists();
    SweepTasks();
    inFrame_ = false;
    if (frameStats_)
        frameStats_->Add(
            realDelta,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

void Engine::RunList(int list) {
    auto& l = lists_[list];
    // The count is taken up front, so a behaviour that registers during the pass waits for the
    // next one. Access stays by index because registering may reallocate the list.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l[i];
        // Disable empties a slot when an earlier callback of the same pass turns a behaviour off.
        if (!b) continue;
        switch (list) {
            case kUpdate:
                b->Update();
                break;
            case kFixed:
                b->FixedUpdate();
                break;
            default:
                b->LateUpdate();
                break;
        }
    }
}

void Engine::CompactLists() {
    for (int k = 0; k < 3; ++k) {
        if (!listDirty_[k]) continue;
        auto& l = lists_[k];
        // Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot
        // goes from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[w] = l[r];
            l[w]->slot_[k] = static_cast<int>(w);
            ++w;
        }
        l.resize(w);
        listDirty_[k] = false;
    }
}

void Engine::RunPendingStarts() {
    // The size is read anew each round, so behaviours enabled by a Start are started in this same
    // pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].Get();
        if (!b) continue;
        // Cleared ahead of the live check, so a behaviour disabled while it waited can be queued
        // again by its next Enable.
        b->startQueued_ = false;
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        b->Start();
        // If Start switched the behaviour off, joining the lists is left to the next Enable, which
        // finds started_ set.
        if (b->live_) RegisterInLists(*b);
    }
    pendingStart_.clear();
}

// ---------------------------------------------------------------- lifecycle

void Engine::RefreshActive(GameObject& go) {
    Transform* p = go.transform_.parent_;
    bool now = go.activeSelf_ && (!p || p->GetGameObject().activeInHierarchy_);
    // Children depend on this flag and their own, so if it has not changed nothing below it needs
    // a visit.
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    // Lists are updated ahead of the callbacks, so a search made from Awake already finds this
    // object's components.
    SyncObject(go);
    if (go.IsLive()) {
        if (now)
            WakeObject(go);
        else
            SleepObject(go);
    }
    // Callbacks below may destroy or move children, so the walk uses weak references to a copy of
    // the list and skips any child that has since left this parent.
    std::vector<Ref<GameObject>> kids;
    for (auto& k : go.transform_.children_)
        kids.emplace_back(k.get());
    for (auto& k : kids)
        if (auto* child = k.Get(); child && child->transform_.parent_ == &go.transform_)
            RefreshActive(*child);
}

void Engine::WakeObject(GameObject& go) {
    // Components added by an Awake are woken by AddComponent itself.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        WakeComponent(*c);
        // A callback that deactivates the object ends the pass; components not reached are woken
        // when it is next activated.
        if (!go.activeInHierarchy_) return;
    }
}

// Takes the activeInHierarchy_ flags as they stand, where RefreshActive computes them, and leaves
// out inactive branches.
void Engine::WakeTree(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    WakeObject(go);
    std::vector<Ref<GameObject>> kids;
    for (auto& k : go.transform_.children_)
        kids.emplace_back(k.get());
    for (auto& k : kids)
        if (auto* child = k.Get()) WakeTree(*child);
}

void Engine::WakeComponent(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b || b->IsDestroyPending()) return;
    if (!b->awoken_) {
        // Set before the call, so an Awake that toggles its own object does not run a second time.
        b->awoken_ = true;
        b->Awake();
    }
    // Asked after Awake, which may itself have disabled the behaviour, deactivated the object or
    // queued a destroy.
    if (b->enabled_ && c.owner_->activeInHierarchy_ && !b->IsDestroyPending()) Enable(*b);
}

void Engine::SleepObject(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) {
            // Routines are stopped here and not in Disable, so disabling a behaviour on an active
            // object does not by itself end them.
            StopRoutines(*b, nullptr, 0);
            Disable(*b);
        }
    }
}

void Engine::Enable(Behaviour& b) {
    if (b.live_ || !b.awoken_) return;
    // Set before OnEnable runs, so a nested Enable returns at once and a nested Disable takes
    // effect.
    b.live_ = true;
    ++g_componentsVersion;
    // A behaviour joins the per-frame lists once it has started, so the loops need no check.
    if (b.started_) RegisterInLists(b);
    // startQueued_ prevents a second entry when a behaviour is switched off and on again before
    // its Start.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.emplace_back(&b);
    }
    b.OnEnable();
}

void Engine::RegisterInLists(Behaviour& b) {
    uint32_t mask = b.Type().callbacks;
    for (int k = 0; k < 3; ++k) {
        // Joins the lists whose callback bit the type has; a type with just the LateUpdate bit
        // gets slot_[2] alone. A slot already held is kept, so registering twice adds nothing.
        if (!(mask & kListBits[k]) || b.slot_[k] >= 0) continue;
        b.slot_[k] = static_cast<int>(lists_[k].size());
        lists_[k].push_back(&b);
    }
}

void Engine::Disable(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    ++g_componentsVersion;
    for (int k = 0; k < 3; ++k) {
        if (b.slot_[k] < 0) continue;
        // The slot is emptied, not erased, because RunList may be walking this list right now;
        // CompactLists closes the gap later.
        lists_[k][b.slot_[k]] = nullptr;
        b.slot_[k] = -1;
        listDirty_[k] = true;
    }
    b.OnDisable();
}

// ---------------------------------------------------------------- per-type lists

void Engine::Track(Component& c) {
    if (c.trackSlot_ >= 0) return;
    const int type = c.Type().index;
    // The type index is used directly as the position, so the table grows to reach it and types in
    // between get empty lists.
    if (static_cast<size_t>(type) >= typeLists_.size()) typeLists_.resize(type + 1);
    auto& list = typeLists_[type];
    c.tracker_ = this;
    c.trackType_ = type;
    c.trackSlot_ = static_cast<int>(list.size());
    list.push_back(&c);
    ++g_componentsVersion;
}

void Engine::Untrack(Component& c) {
    if (c.trackSlot_ < 0) return;
    auto& list = typeLists_[c.trackType_];
    // The last entry fills the gap, which takes constant time but loses the order: removing A from
    // [A, B, C] leaves [C, B]. If c is itself the last entry, its slot is rewritten here and then
    // reset to -1 below.
    Component* last = list.back();
    list[c.trackSlot_] = last;
    last->trackSlot_ = c.trackSlot_;
    list.pop_back();
    c.tracker_ = nullptr;
    c.trackSlot_ = c.trackType_ = -1;
    ++g_componentsVersion;
}

void Engine::SyncObject(GameObject& go) {
    // Enabled state plays no part: a disabled behaviour on an active object stays listed.
    const bool listed = go.IsLive() && go.activeInHierarchy_;
    for (auto& c : go.components_) {
        if (listed)
            Track(*c);
        else
            Untrack(*c);
    }
}

void Engine::SyncTree(GameObject& go) {
    SyncObject(go);
    for (auto& k : go.transform_.children_)
        SyncTree(*k);
}

Component::~Component() {
    // Untrack relies on the stored trackType_, since the derived class is gone by now and its
    // Type() can no longer be called.
    if (tracker_) tracker_->Untrack(*this);
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object& target) {
    // Repeated requests for one object collapse into a single queue entry.
    if (target.destroyPending_) return;
    if (dynamic_cast<Transform*>(&target)) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    target.destroyPending_ = true;
    pendingDestroy_.emplace_back(&target);
}

void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (auto& k : go.transform_.children_)
        CollectSubtree(*k, out);
}

void Engine::DestroyPending() {
    while (!pendingDestroy_.empty()) {
        // Callbacks may queue more objects while this batch is handled; they go into the emptied
        // queue and the loop takes them next.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        std::vector<GameObject*> roots;
        std::vector<Component*> comps;
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                roots.push_back(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                comps.push_back(c);
        }
        // Drop objects whose ancestor is also in the batch: the ancestor takes them along.
        std::vector<GameObject*> top;
        for (auto* go : roots) {
            bool covered = false;
            // If A holds B and B holds C, with A and C both queued, C finds A's mark two levels up
            // and is left to go with A.
            for (Transform* p = go->transform_.parent_; p && !covered; p = p->parent_)
                covered = p->GetGameObject().destroyPending_;
            if (!covered) top.push_back(go);
        }
        DestroyBatch(std::move(top), std::move(comps));
    }
}

// Works in two phases: all callbacks run over the whole batch first, and memory is freed after
// that. An OnDestroy can therefore still reach any other object in the batch.
void Engine::DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components) {
    std::vector<GameObject*> all;
    for (auto* go : objects)
        CollectSubtree(*go, all);
    // Marks descendants as well, so a Destroy aimed at one of them from a callback is ignored and
    // none of them can be woken again.
    for (auto* go : all)
        go->destroyPending_ = true;

    // 1. callbacks, while everything in the batch still exists
    std::vector<Behaviour*> dying;
    for (auto* go : all)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) dying.push_back(b);
    std::vector<Component*> loose;
    for (auto* c : components) {
        if (c->owner_->destroyPending_) continue;  // its object goes anyway
        loose.push_back(c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) dying.push_back(b);
    }
    // The whole batch is silenced before the first OnDestroy, so no OnDisable comes after another
    // behaviour's OnDestroy within the batch.
    for (auto* b : dying) {
        StopRoutines(*b, nullptr, 0);
        CancelInvokes(*b, nullptr);
        Disable(*b);
    }
    // A behaviour that never woke gets no OnDestroy.
    for (auto* b : dying)
        if (b->awoken_) b->OnDestroy();
    for (auto* go : all)
        for (auto& c : go->components_)
            for (size_t mi = 0; mi < modules_.size(); ++mi)
                modules_[mi]->OnComponentDestroyed(*c);
    for (auto* c : loose)
        for (size_t mi = 0; mi < modules_.size(); ++mi)
            modules_[mi]->OnComponentDestroyed(*c);
    SweepTasks();

    // 2. free
    for (auto* go : all)
        for (auto& c : go->components_)
            Untrack(*c);
    for (auto* c : loose)
        Untrack(*c);
    // Erasing the owning pointer from the object's component list is what frees the component.
    for (auto* c : loose) {
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    // Freeing a top object takes its children with it, so descendants in `all` need no step of
    // their own.
    for (auto* go : objects)
        Detach(*go).reset();
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& go) {
    // Takes the object out of the list that owns it and hands that ownership to the caller;
    // dropping the result destroys the object and its subtree. The object must be in its sibling
    // list.
    auto& siblings = go.transform_.SiblingList();
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &go; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    go.transform_.parent_ = nullptr;
    return owned;
}

void Engine::MakePersistent(GameObject& object) {
    // Moves the whole tree, even when called for a child, because the scene owns roots and a child
    // is owned by its parent.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (!root.IsLive() || root.GetScene() == persistent_.get()) return;
    auto owned = Detach(root);
    persistent_->roots_.push_back(std::move(owned));
    root.SetSceneRecursive(persistent_.get());
}

void Engine::Schedule(float seconds, std::function<void()> call, bool realtime, Ref<Object> owner) {
    // The due time is absolute on the chosen clock. Game time stands still at timeScale 0, so a
    // game-time call waits there while a realtime one still comes due.
    double now = realtime ? clock_.realTime : clock_.gameTime;
    // Whether an owner was given is stored apart from the reference, which tells a timer without
    // an owner from one whose owner has died.
    timers_.push_back({now + seconds, realtime, static_cast<bool>(owner), owner, std::move(call)});
}

// ---------------------------------------------------------------- free functions

void Destroy(Object& target, float delay) {
    Engine& e = Engine::Current();
    if (delay > 0) {
        // A weak reference, so the delayed call does nothing if the object has gone in the
        // meantime.
        Ref<Object> ref(&target);
        e.Schedule(delay, [ref] {
            if (auto* o = ref.Get()) Engine::Current().QueueDestroy(*o);
        });
        return;
    }
    e.QueueDestroy(target);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().MakePersistent(object);
}

namespace detail {

static bool VisitActive(GameObject& go, const std::function<bool(GameObject&)>& visit) {
    // True means carry on: an inactive object hides its subtree but does not end the walk. False
    // from the visitor ends it at all levels.
    if (!go.ActiveInHierarchy()) return true;
    if (!visit(go)) return false;
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (!VisitActive(t.GetChild(i)->GetGameObject(), visit)) return false;
    return true;
}

namespace {

// Orders components as a walk of the open scenes would meet them: scene, then the path of
// sibling positions from the root, then the position on the object.
class HierarchyOrder {
  public:
    HierarchyOrder(const std::vector<std::unique_ptr<Scene>>& scenes, const Scene* persistent) {
        for (size_t i = 0; i < scenes.size(); ++i)
            sceneRank_[scenes[i].get()] = static_cast<int>(i);
        // Ranks after all open scenes, the same order in which ForEachActiveObject visits them.
        sceneRank_[persistent] = static_cast<int>(scenes.size());
    }

    // Collects from the component up to the scene and then reverses, so keys compare from the
    // scene down. Component 1 on the second child of the first root in the first scene gets [0, 0,
    // 1, 1 - 2^30]; the root's own component 0 gets [0, 0, -2^30] and sorts ahead of it.
    std::vector<int> Key(const Component& c) {
        std::vector<int> key;
        const GameObject& go = c.GetGameObject();
        const auto& comps = go.Components();
        for (size_t i = 0; i < comps.size(); ++i)
            // Before any child's sibling position: an object's components precede its children.
            if (comps[i].get() == &c) key.push_back(static_cast<int>(i) - (1 << 30));
        for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
            key.push_back(SiblingIndex(t->GetGameObject()));
        auto rank = sceneRank_.find(go.GetScene());
        // A scene that is not in the table sorts behind the known ones.
        key.push_back(rank == sceneRank_.end() ? 1 << 30 : rank->second);
        std::reverse(key.begin(), key.end());
        return key;
    }

  private:
    int SiblingIndex(const GameObject& go) {
        // The numbering is cached without any update, so an instance holds good just while the
        // hierarchy stays unchanged; FindComponents makes a new one for each search.
        auto it = siblingIndex_.find(&go);
        if (it != siblingIndex_.end()) return it->second;
        // Number every sibling at once: many candidates often share a parent.
        const Transform* parent = go.GetTransform().Parent();
        if (parent) {
            for (int i = 0; i < parent->ChildCount(); ++i)
                siblingIndex_[&parent->GetChild(i)->GetGameObject()] = i;
        } else if (const Scene* scene = go.GetScene()) {
            for (int i = 0; i < scene->RootCount(); ++i)
                siblingIndex_[&scene->Root(i)] = i;
        }
        it = siblingIndex_.find(&go);
        return it == siblingIndex_.end() ? 0 : it->second;
    }

    std::unordered_map<const Scene*, int> sceneRank_;
    std::unordered_map<const GameObject*, int> siblingIndex_;
};

// Listed objects are active in the hierarchy; while a parent's deactivation is still being
// propagated its children may not have been unlisted yet.
bool AncestorsActive(const GameObject& go) {
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        if (!t->GetGameObject().ActiveInHierarchy()) return false;
    return true;
}

}  // namespace

std::vector<Component*> FindComponents(bool (*matches)(const Component&), bool firstOnly,
                                       bool anyOrder) {
    std::vector<Component*> out;
    Engine* e = Engine::TryCurrent();
    if (!e) return out;
    for (auto& list : e->typeLists_) {
        // A list holds components of one exact type, so testing its first entry decides for all of
        // them.
        if (list.empty() || !matches(*list.front())) continue;
        for (Component* c : list)
            if (AncestorsActive(c->GetGameObject())) out.push_back(c);
    }
    // Sorting is skipped when there is nothing to order or the caller does not care; with anyOrder
    // and firstOnly the result is whichever component is listed first.
    if (out.size() < 2 || anyOrder) {
        if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
        return out;
    }
    HierarchyOrder order(e->scenes_, e->persistent_.get());
    // One result needs just the smallest key, found in a single pass without a sort.
    if (firstOnly) {
        Component* best = nullptr;
        std::vector<int> bestKey;
        for (Component* c : out) {
            std::vector<int> key = order.Key(*c);
            if (!best || key < bestKey) best = c, bestKey = std::move(key);
        }
        return {best};
    }
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    keyed.reserve(out.size());
    for (Component* c : out)
        keyed.emplace_back(order.Key(*c), c);
    // Keys are compared element by element. They differ between components, so the order does not
    // hinge on addresses.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

uint64_t ComponentsVersion() {
    return g_componentsVersion;
}

void BumpComponentsVersion() {
    ++g_componentsVersion;
}

const void* CurrentEngineToken() {
    return Engine::TryCurrent();
}

void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    auto visitScene = [&](Scene& s) {
        for (int i = 0; i < s.RootCount(); ++i)
            if (!VisitActive(s.Root(i), visit)) return false;
        return true;
    };
    // A visitor that returns false also keeps the later scenes and the persistent one from being
    // visited.
    for (auto& s : e->scenes_)
        if (!visitScene(*s)) return;
    visitScene(*e->persistent_);
}

}  // namespace detail

}  // namespace Rz
