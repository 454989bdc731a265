// Scene loading, unloading and the scene manager's free functions.
#include <algorithm>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

// A scene built with `dormant` true stays outside play until CommitScene clears the flag; one
// built with false is live from the start.
Scene::Scene(std::string name, int buildIndex, bool dormant)
    : name_(std::move(name)), buildIndex_(buildIndex), dormant_(dormant) {}

Scene::~Scene() = default;

// A snapshot of raw pointers, so callers can loop over it while callbacks add or remove roots.
// Ownership stays with roots_.
std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

GameObject& Scene::CreateObject(std::string name) {
    roots_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), this)));
    return *roots_.back();
}

// Hands a root over with its whole subtree. An object that is not a root of this scene, such as a
// child, is left where it is.
void Scene::MoveRootTo(GameObject& root, Scene& target) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return;
    // Ownership must leave the slot first, since erasing a slot that still held the object would
    // free it.
    auto owned = std::move(*it);
    roots_.erase(it);
    target.roots_.push_back(std::move(owned));
    root.SetSceneRecursive(&target);
    if (Engine* e = Engine::TryCurrent()) e->SyncTree(root);
}

// The fallback scene gets build index -1 and raises no scene events.
Scene& Engine::ActiveOrDefaultScene() {
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>("Untitled", -1, false));
        active_ = scenes_.back().get();
    }
    return *active_;
}

namespace {

std::string NotInBuildList(const std::string& name) {
    return "Scene '" + name + "' couldn't be loaded because it is not in the build list";
}

// The whole build in one step.
class WholeSceneBuild : public SceneBuild {
  public:
    WholeSceneBuild(SceneSource& source, std::string name)
        : source_(source), name_(std::move(name)) {}
    // Never reports Working, so a load that uses this build is finished or failed after its first
    // step.
    Status Step(Scene& scene, std::string& error) override {
        done_ = source_.Build(name_, scene, error);
        return done_ ? Status::Done : Status::Failed;
    }
    float Progress() const override { return done_ ? 1.f : 0.f; }

  private:
    SceneSource& source_;
    std::string name_;
    bool done_ = false;
};

}  // namespace

// Default for sources that cannot build in pieces: nothing is read here, all the work falls in the
// first Step.
std::unique_ptr<SceneBuild> SceneSource::BeginBuild(const std::string& name) {
    return std::make_unique<WholeSceneBuild>(*this, name);
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name, std::string& error) {
    if (!source_ || !source_->Exists(name)) {
        error = NotInBuildList(name);
        return nullptr;
    }
    // Built dormant, so no object wakes while the tree is incomplete; CommitScene wakes it later.
    auto scene = std::make_unique<Scene>(name, SceneManager::BuildIndexOf(name), true);
    if (!source_->Build(name, *scene, error)) {
        // Nothing in a dormant scene has woken: freeing it runs no callbacks.
        return nullptr;
    }
    return scene;
}

// Destroys the scene's objects at once, while the scene is still registered, then frees the scene.
// The reference is dead on return, except for the persistent scene, which loses its objects but
// stays, with no event.
void Engine::UnloadScene(Scene& scene) {
    std::vector<GameObject*> roots = scene.RootObjects();
    for (auto* r : roots)
        QueueDestroy(*r);
    DestroyPending();
    // Copied now because the erase below frees the scene, and the event still needs its name and
    // index.
    SceneInfo info{scene.name_, scene.buildIndex_};
    if (&scene == persistent_.get()) return;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    // No other open scene takes over: active_ stays null until CommitScene, CreateScene or
    // ActiveOrDefaultScene fills it.
    if (active_ == &scene) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    sceneUnloaded_.Raise(info);
}

void Engine::CommitScene(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    SceneInfo previous = active_ ? SceneInfo{active_->name_, active_->buildIndex_} : SceneInfo{};
    if (mode == LoadSceneMode::Single) {
        // The new scene is not in scenes_ yet and persistent_ is held apart, so both survive. The
        // list is tested again each turn, so a scene opened by an unload callback is closed too.
        while (!scenes_.empty())
            UnloadScene(*scenes_.back());
    }
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !active_) active_ = &s;
    // Must come before the syncing and waking below, which are meant for objects of an open scene.
    s.dormant_ = false;
    // Every object of the scene is found by type from the first Awake on, as it is by tag.
    for (auto* root : s.RootObjects())
        SyncTree(*root);
    for (auto* root : s.RootObjects())
        if (root->activeInHierarchy_) WakeTree(*root);
    SceneInfo info{s.name_, s.buildIndex_};
    // Both events come after the roots have woken. If no scene was active before, `previous` is a
    // default SceneInfo.
    if (mode == LoadSceneMode::Single) activeSceneChanged_.Raise(previous, info);
    sceneLoaded_.Raise(info, mode);
}

void Engine::RunSceneOps() {
    // The queue is emptied first, so requests made by callbacks during this pass land in sceneOps_
    // and wait for the next one.
    std::vector<std::unique_ptr<SceneOp>> ops = std::move(sceneOps_);
    sceneOps_.clear();
    std::vector<std::unique_ptr<SceneOp>> keep;
    // Loads take effect in the order they were asked for: one still building holds back the
    // activation of those after it.
    bool earlierBuilding = false;
    for (auto& op : ops) {
        // Progress and done are set before the event, so handlers see a finished operation. Failed
        // loads end here too: done does not mean the scene opened.
        auto finish = [&] {
            op->op->progress_ = 1;
            op->op->done_ = true;
            op->op->completed.Raise();
        };
        if (op->kind == SceneOp::Kind::Unload) {
            // The name is looked up only now. If no open scene has it, the operation still
            // completes. Unloads do not wait for earlier loads.
            if (Scene* s = SceneManager::GetSceneByName(op->name)) UnloadScene(*s);
            finish();
            continue;
        }
        if (op->stage == 0) {
            // A step of the build each frame; the scene stays dormant until all of it is in.
            std::string error;
            // Stays Failed when there is no build, which is how LoadSceneAsync passes on an
            // unknown name.
            SceneBuild::Status status = SceneBuild::Status::Failed;
            if (op->whole) {
                op->built = BuildScene(op->name, error);
                status = op->built ? SceneBuild::Status::Done : SceneBuild::Status::Failed;
            } else if (!op->build) {
                error = NotInBuildList(op->name);
            } else if (op->askedInFrame == clock_.frameCount) {
                // Asked for in this frame: the file is read on a worker while it ends.
                earlierBuilding = true;
                keep.push_back(std::move(op));
                continue;
            } else {
                status = op->build->Step(*op->built, error);
            }
            if (status == SceneBuild::Status::Failed) {
                // Nothing in a dormant scene has woken: freeing it runs no callbacks.
                op->build.reset();
                op->built.reset();
                Log::Error(error);
                finish();
                sceneLoadFailed_.Raise(op->name);
                continue;
            }
            if (status == SceneBuild::Status::Working) {
                // Building fills the range below 0.9: half built gives 0.45, and the clamp caps it
                // at 0.891. Exactly 0.9 means built and waiting for activation.
                op->op->progress_ = 0.9f * std::clamp(op->build->Progress(), 0.f, 0.99f);
                earlierBuilding = true;
                keep.push_back(std::move(op));
                continue;
            }
            op->build.reset();
            // Later passes skip the build and only test whether the scene may activate.
            op->stage = 1;
            op->op->progress_ = 0.9f;
        }
        // A load held back only by allowActivation_ does not set earlierBuilding, so later loads
        // that are ready can pass it.
        if (op->op->allowActivation_ && !earlierBuilding) {
            CommitScene(std::move(op->built), op->mode);
            finish();
        } else {
            keep.push_back(std::move(op));
        }
    }
    // Kept operations go ahead of those queued during this pass, which preserves request order: B
    // kept and C newly asked for gives B, C.
    sceneOps_.insert(sceneOps_.begin(), std::make_move_iterator(keep.begin()),
                     std::make_move_iterator(keep.end()));
}

namespace SceneManager {

bool LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    if (!e.source_ || !e.source_->Exists(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        e.sceneLoadFailed_.Raise(name);
        return false;
    }
    // A Single load would destroy objects whose code may be running now, so inside a frame it is
    // only queued. True then means accepted, not loaded.
    if (e.inFrame_) {
        auto op = std::make_unique<Engine::SceneOp>();
        op->name = name;
        op->mode = mode;
        op->whole = true;
        op->op = std::make_shared<AsyncOperation>();
        e.sceneOps_.push_back(std::move(op));
        return true;
    }
    std::string error;
    auto scene = e.BuildScene(name, error);
    if (!scene) {
        Log::Error(error);
        e.sceneLoadFailed_.Raise(name);
        return false;
    }
    e.CommitScene(std::move(scene), mode);
    // No end of frame follows here, so destruction queued while the scene woke is carried out
    // before returning.
    e.DestroyPending();
    return true;
}

// The handle is never null. An unknown name is reported by RunSceneOps, which leaves the caller
// time to subscribe to `completed`.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    auto op = std::make_unique<Engine::SceneOp>();
    op->name = name;
    op->mode = mode;
    op->op = std::make_shared<AsyncOperation>();
    if (e.source_ && e.source_->Exists(name)) {
        // The build starts now (a file source reads and parses on a worker thread).
        op->build = e.source_->BeginBuild(name);
        op->built = std::make_unique<Scene>(name, BuildIndexOf(name), true);
        // Asked for in frame 12, the build is first stepped in frame 13. Outside a frame the value
        // stays -1 and the next pass steps it.
        if (e.inFrame_) op->askedInFrame = e.clock_.frameCount;
    }
    auto handle = op->op;
    e.sceneOps_.push_back(std::move(op));
    return handle;
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name) {
    Engine& e = Engine::Current();
    auto op = std::make_unique<Engine::SceneOp>();
    op->kind = Engine::SceneOp::Kind::Unload;
    op->name = name;
    op->op = std::make_shared<AsyncOperation>();
    auto handle = op->op;
    e.sceneOps_.push_back(std::move(op));
    return handle;
}

// The scene is live at once but raises no events, and becomes active only if none was.
Scene& CreateScene(const std::string& name) {
    Engine& e = Engine::Current();
    e.scenes_.push_back(std::make_unique<Scene>(name, BuildIndexOf(name), false));
    Scene& s = *e.scenes_.back();
    if (!e.active_) e.active_ = &s;
    return s;
}

SceneInfo GetActiveScene() {
    Engine& e = Engine::Current();
    if (!e.active_) return {};
    return {e.active_->Name(), e.active_->BuildIndex()};
}

// Null when no scene is active; unlike ActiveOrDefaultScene, it creates none.
Scene* GetActive() {
    return Engine::Current().active_;
}

// Sees only open scenes, not ones still being built, the persistent scene or the templates. With
// duplicate names the first opened wins.
Scene* GetSceneByName(const std::string& name) {
    for (auto& s : Engine::Current().scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneCount() {
    return static_cast<int>(Engine::Current().scenes_.size());
}

// Scenes store their index when constructed, so a new list does not renumber those already made.
void SetBuildList(std::vector<std::string> names) {
    Engine::Current().buildList_ = std::move(names);
}

// Zero-based position: with "Menu", "Game" in the list, "Game" gives 1 and an unlisted name -1.
int BuildIndexOf(const std::string& name) {
    auto& l = Engine::Current().buildList_;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void SetSource(std::shared_ptr<SceneSource> source) {
    Engine::Current().source_ = std::move(source);
}

// The events belong to the engine that is current at the call, so handlers do not carry over to
// another engine.
Event<SceneInfo, LoadSceneMode>& SceneLoaded() {
    return Engine::Current().sceneLoaded_;
}
Event<SceneInfo>& SceneUnloaded() {
    return Engine::Current().sceneUnloaded_;
}
Event<SceneInfo, SceneInfo>& ActiveSceneChanged() {
    return Engine::Current().activeSceneChanged_;
}
Event<std::string>& SceneLoadFailed() {
    return Engine::Current().sceneLoadFailed_;
}

}  // namespace SceneManager
}  // namespace Rz
