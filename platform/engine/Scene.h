#pragma once
// A loaded scene: the root objects in order. Scenes are made and replaced by SceneManager.
// A dormant scene holds objects that run no callbacks: a scene being built, or the store of
// loaded templates (prefabs).

#include <memory>
#include <string>
#include <vector>

namespace Rz {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex, bool dormant);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsDormant() const { return dormant_; }
    bool IsPersistent() const { return persistent_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    GameObject& Root(int index) const { return *roots_[index]; }
    std::vector<GameObject*> RootObjects() const;

    // Makes a new active object at the root of this scene; callbacks run if the scene is live.
    GameObject& CreateObject(std::string name);
    // Moves one of this scene's root objects (with its subtree) to the root of `target`.
    // Only between scenes whose objects have not woken (dormant ones), or into a live one
    // when the object has not woken yet.
    void MoveRootTo(GameObject& root, Scene& target);

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class CloneAccess;
    std::string name_;
    int buildIndex_;
    bool dormant_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool operator==(const SceneInfo&) const = default;
};

}  // namespace Rz
