#pragma once
// Loading and unloading scenes by name. Scenes are built by a SceneSource (scene files, see
// platform/serialize/SceneFiles.h) into a dormant scene first; only a complete build replaces
// the open scenes, so a bad file leaves the previous scene as it was.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

namespace Rz {

enum class LoadSceneMode { Single, Additive };

// A scene build spread over frames, so a large scene does not stall the frame it loads in.
class SceneBuild {
  public:
    enum class Status { Working, Done, Failed };
    virtual ~SceneBuild() = default;
    // Builds the next share of the scene into the dormant `scene` (the same one every call);
    // on Failed, `error` names file and place. The share is a fixed amount of work, so the
    // number of steps a scene takes is the same on every run.
    virtual Status Step(Scene& scene, std::string& error) = 0;
    // How much of the build is done, 0..1.
    virtual float Progress() const = 0;
};

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual bool Exists(const std::string& name) const = 0;
    // Fills the dormant `scene`; on failure returns false with `error` naming file and place.
    virtual bool Build(const std::string& name, Scene& scene, std::string& error) = 0;
    // The build a background load steps through once a frame. By default the whole of
    // Build in the first step.
    virtual std::unique_ptr<SceneBuild> BeginBuild(const std::string& name);
};

// A background load or unload. A load builds its scene a share a frame from the frame after
// it was asked for (progress rising to 0.9), then activates it; loads with activation held back
// stop at 0.9. Loads take effect in the order they were asked for.
class AsyncOperation {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Raised once when the operation is done.
    Event<> completed;

  private:
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

namespace SceneManager {

// Replaces the open scenes (Single) or adds one (Additive). Inside a frame the load happens at
// the end of the frame; outside it, at once. Returns false when the scene is unknown.
bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                               LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
// A new empty scene, made active when it is the first.
Scene& CreateScene(const std::string& name);

SceneInfo GetActiveScene();
Scene* GetActive();
Scene* GetSceneByName(const std::string& name);
int SceneCount();

// Scene names in build order; a scene's build index is its position here.
void SetBuildList(std::vector<std::string> names);
int BuildIndexOf(const std::string& name);
void SetSource(std::shared_ptr<SceneSource> source);

// After the new scene's Awake/OnEnable, before its Start.
Event<SceneInfo, LoadSceneMode>& SceneLoaded();
Event<SceneInfo>& SceneUnloaded();
// (previous, next) when a Single load changes the active scene.
Event<SceneInfo, SceneInfo>& ActiveSceneChanged();
// (scene name) when a load that was asked for could not be made: the scene is unknown or its
// file does not build. The open scenes stay as they were; the error has been logged.
Event<std::string>& SceneLoadFailed();

}  // namespace SceneManager
}  // namespace Rz
