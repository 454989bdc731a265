#pragma once
// A scene object: name, tag, layer, active flag, a Transform and the components it owns.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace Rz {

class Scene;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    // A new active object at the root of the active scene (Awake/OnEnable of its components
    // run as they are added).
    static GameObject& Create(std::string name = "GameObject");
    // First active object with `tag` in any loaded scene, the persistent one included.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // First active object named `name`.
    static GameObject* Find(std::string_view name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Changes whenever any object's layer is set.
    static uint64_t LayersVersion();

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake/OnEnable of the subtree before returning; deactivation runs
    // OnDisable and stops the subtree's routines.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    // In a scene that runs callbacks (not a template or a scene being built).
    bool IsLive() const;

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&transform_);
        } else {
            for (auto& c : components_)
                if (detail::IsA<T>(*c)) return detail::KnownCast<T>(c.get());
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (detail::IsA<T>(*c)) out.push_back(detail::KnownCast<T>(c.get()));
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform_.ChildCount(); ++i)
            if (auto* t = transform_.GetChild(i)->GetGameObject().GetComponentInChildren<T>(
                    includeInactive))
                return t;
        return nullptr;
    }
    // All of them, in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // Adds a component; if the object is live and active, its Awake and OnEnable run now.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class CloneAccess;
    GameObject(std::string name, Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
        for (auto& c : components_)
            if (detail::IsA<T>(*c)) out.push_back(detail::KnownCast<T>(c.get()));
        for (int i = 0; i < transform_.ChildCount(); ++i)
            transform_.GetChild(i)->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Copies `original` and its subtree (components and field values, references inside the tree
// pointed at the copies) into the active scene, or under `parent`.
GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// Keeps the original's local placement under `parent` (or its world placement at the root).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// A copy at the root of `scene` (scene files use it to place prefab instances).
GameObject& Instantiate(const GameObject& original, Scene& scene);
// Destroys an object (with its subtree) or a component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object& target, float delay = 0.f);
inline void Destroy(Object* target, float delay = 0.f) {
    if (target) Destroy(*target, delay);
}
// Moves a root object (or the root of `object`) into the persistent scene.
void DontDestroyOnLoad(GameObject& object);

namespace detail {
void ForEachActiveObject(const std::function<bool(GameObject&)>& visit);
// Components on active objects of the open scenes whose type passes `matches`, in hierarchy
// order (scenes in load order, the persistent one last) unless `anyOrder`; only the first when
// `firstOnly`. Read from the engine's per-type lists, not by walking the scenes.
std::vector<Component*> FindComponents(bool (*matches)(const Component&), bool firstOnly,
                                       bool anyOrder = false);
// Changes whenever a component joins or leaves those lists, a behaviour is enabled or
// disabled, a tag changes or objects are reordered: cached look-ups compare it.
uint64_t ComponentsVersion();
const void* CurrentEngineToken();
void BumpComponentsVersion();
}  // namespace detail

// First component of type T on an active object in any loaded scene, persistent one included.
template <class T>
T* FindObjectOfType() {
    auto found = detail::FindComponents(&detail::IsA<T>, true);
    return found.empty() ? nullptr : detail::KnownCast<T>(found.front());
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : detail::FindComponents(&detail::IsA<T>, false))
        out.push_back(detail::KnownCast<T>(c));
    return out;
}

// The same components in an order that depends only on what happened to the scene, not on
// its hierarchy: cheaper, for callers that do not care which comes first.
template <class T>
std::vector<T*> FindObjectsOfTypeAnyOrder() {
    std::vector<T*> out;
    for (Component* c : detail::FindComponents(&detail::IsA<T>, false, true))
        out.push_back(detail::KnownCast<T>(c));
    return out;
}

// FindObjectsOfType<T>() kept between calls and read again only when the scene's components
// changed: for modules that walk the same collection every frame.
template <class T, bool kAnyOrder = false>
class TrackedComponents {
  public:
    const std::vector<T*>& Get() {
        const void* engine = detail::CurrentEngineToken();
        if (engine != engine_ || version_ != detail::ComponentsVersion()) {
            items_ = kAnyOrder ? FindObjectsOfTypeAnyOrder<T>() : FindObjectsOfType<T>();
            engine_ = engine;
            version_ = detail::ComponentsVersion();
        }
        return items_;
    }

  private:
    std::vector<T*> items_;
    const void* engine_ = nullptr;
    uint64_t version_ = ~uint64_t{0};
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Rz
