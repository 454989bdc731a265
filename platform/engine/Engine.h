#pragma once
// The engine instance: the open scenes, the clock, the frame loop and its modules, routines,
// calls by name and deferred destruction. One engine is current at a time (tests make their
// own). Game code reaches it through GameObject, Time, SceneManager and Behaviour, rarely
// directly.
//
// One frame, in order:
//   1. main-thread queue, modules' BeginFrame (input, HTTP results)
//   2. Start of behaviours that have not started
//   3. fixed steps: FixedUpdate, modules' FixedStep (physics and contact callbacks)
//   4. Update
//   5. routines waiting on time, the next frame or a condition
//   6. calls by name (Invoke), delayed destruction and scheduled calls
//   7. modules' Animate (tweens)
//   8. LateUpdate
//   9. modules' Render
//  10. end-of-frame routines
//  11. deferred destruction, then pending scene loads, then modules' EndFrame

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

namespace Rz {

class FrameStats;

struct EngineOptions {
    float fixedDeltaTime = 0.02f;
    // Longest frame the game clock takes in one step (a stall does not teleport the game).
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame whose real duration was `realDelta` seconds.
    void Frame(double realDelta);
    // Every frame from now on adds its interval and its work time to `stats` (nullptr: stop).
    void SetFrameStats(FrameStats* stats) { frameStats_ = stats; }
    bool InFrame() const { return inFrame_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SendApplicationPause(bool paused);
    // OnApplicationQuit to every live behaviour, then every scene unloads.
    void Shutdown();

    template <class M>
    M* FindModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    template <class M>
    M& AddModule(std::unique_ptr<M> module) {
        M& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }

    // A plain call after `seconds` of game (or real) time; dropped if `owner` is gone by then.
    void Schedule(float seconds, std::function<void()> call, bool realtime = false,
                  Ref<Object> owner = {});

    // Store of loaded templates (prefabs): a dormant scene whose objects run no callbacks.
    Scene& Templates() { return *templates_; }
    // The active scene, made (as "Untitled") when none is open.
    Scene& ActiveOrDefaultScene();

    // Clock state, read through Rz::Time.
    struct Clock {
        double gameTime = 0, realTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        double fixedAccumulator = 0;
        int frameCount = 0, targetFrameRate = -1;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return clock_; }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class Scene;
    friend class CloneAccess;
    friend GameObject& Instantiate(const GameObject&, Vec3, Quat, Transform*);
    friend GameObject& Instantiate(const GameObject&, Transform*);
    friend void Destroy(Object&, float);
    friend void DontDestroyOnLoad(GameObject&);
    friend void detail::ForEachActiveObject(const std::function<bool(GameObject&)>&);
    friend std::vector<Component*> detail::FindComponents(bool (*)(const Component&), bool, bool);
    friend class Component;
    friend bool SceneManager::LoadScene(const std::string&, LoadSceneMode);
    friend std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string&,
                                                                        LoadSceneMode);
    friend std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string&);
    friend Scene& SceneManager::CreateScene(const std::string&);
    friend SceneInfo SceneManager::GetActiveScene();
    friend Scene* SceneManager::GetActive();
    friend Scene* SceneManager::GetSceneByName(const std::string&);
    friend int SceneManager::SceneCount();
    friend void SceneManager::SetBuildList(std::vector<std::string>);
    friend int SceneManager::BuildIndexOf(const std::string&);
    friend void SceneManager::SetSource(std::shared_ptr<SceneSource>);
    friend Event<SceneInfo, LoadSceneMode>& SceneManager::SceneLoaded();
    friend Event<SceneInfo>& SceneManager::SceneUnloaded();
    friend Event<SceneInfo, SceneInfo>& SceneManager::ActiveSceneChanged();
    friend Event<std::string>& SceneManager::SceneLoadFailed();

    // --- lifecycle ---
    void RefreshActive(GameObject& go);
    void WakeObject(GameObject& go);
    void WakeTree(GameObject& go);
    void SleepObject(GameObject& go);
    void WakeComponent(Component& c);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void RegisterInLists(Behaviour& b);
    void RunPendingStarts();
    void RunList(int list);
    void CompactLists();

    // --- per-type lists of the components on active objects of the open scenes ---
    void Track(Component& c);
    void Untrack(Component& c);
    // Lists or unlists the components of `go` (or of its subtree) as its state now says.
    void SyncObject(GameObject& go);
    void SyncTree(GameObject& go);

    // --- destruction ---
    void QueueDestroy(Object& target);
    void DestroyPending();
    void DestroyBatch(std::vector<GameObject*> objects, std::vector<Component*> components);
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    std::unique_ptr<GameObject> Detach(GameObject& go);
    void MakePersistent(GameObject& object);

    // --- routines and calls by name ---
    struct Task {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        std::string name;
        std::vector<Routine::Handle> stack;  // innermost routine last
        WaitState wait;
        int suspendedFrame = 0;
        bool stopped = false;
        bool running = false;
        bool finished = false;
    };

    struct Invocation {
        Ref<Behaviour> target;
        std::string name;
        double due = 0;
        double period = 0;  // 0: once
        bool cancelled = false;
    };

    struct SceneOp {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
        bool whole = false;     // built in one step (a LoadScene asked for inside a frame)
        int askedInFrame = -1;  // a background load's build steps from the next frame on
        std::unique_ptr<SceneBuild> build;  // while the scene is being built
        std::unique_ptr<Scene> built;
    };

    RoutineHandle StartRoutine(Behaviour& owner, Routine routine, std::string name);
    void ResumeTask(Task& task);
    void RunRoutines(bool endOfFrame, bool fixedStep);
    void StopRoutines(Behaviour& owner, const std::string* name, uint64_t id);
    void SweepTasks();
    void RunTimers();
    void CancelInvokes(Behaviour& owner, const std::string* name);
    bool HasInvoke(const Behaviour& owner, const std::string* name) const;
    void AddInvoke(Behaviour& owner, const std::string& name, float delay, float period);

    // --- scenes ---
    std::unique_ptr<Scene> BuildScene(const std::string& name, std::string& error);
    void CommitScene(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void UnloadScene(Scene& scene);
    void RunSceneOps();

    EngineOptions options_;
    Clock clock_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    // Walked by index: a module may be added while the frame runs (the game-services holder is
    // added on its first look-up).
    std::vector<std::unique_ptr<EngineModule>> modules_;

    std::vector<std::vector<Component*>> typeLists_;  // by TypeInfo::index

    std::vector<Behaviour*> lists_[3];
    bool listDirty_[3] = {false, false, false};
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;

    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t nextTaskId_ = 1;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    struct Timer {
        double due;
        bool realtime;
        bool hasOwner;
        Ref<Object> owner;
        std::function<void()> call;
    };
    std::vector<Timer> timers_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    std::vector<std::string> buildList_;
    std::shared_ptr<SceneSource> source_;
    std::vector<std::unique_ptr<SceneOp>> sceneOps_;
    Event<SceneInfo, LoadSceneMode> sceneLoaded_;
    Event<SceneInfo> sceneUnloaded_;
    Event<std::string> sceneLoadFailed_;
    Event<SceneInfo, SceneInfo> activeSceneChanged_;

    Engine* previous_ = nullptr;
    FrameStats* frameStats_ = nullptr;
};

}  // namespace Rz
