/*
 * Creates, finds, activates and copies scene objects, each of which owns its components and,
 * through its transform, its children. Look-ups walk the active objects, while activation and
 * waking are left to the engine. Copying first builds the whole tree asleep, recording each
 * original with its copy in a map, then copies the component fields with the help of that map.
 * Only after the copy is attached, placed and given its active flags is it woken, and then only if
 * it is live and active.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    transform_.owner_ = this;
}

GameObject::~GameObject() {
    // Children first, then components; the transform (a member) goes last.
    transform_.children_.clear();
    components_.clear();
}

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().ActiveOrDefaultScene().CreateObject(std::move(name));
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachActiveObject([&](GameObject& go) {
        if (go.tag_ == tag) found = &go;
        // Returning false ends the walk at the first match.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachActiveObject([&](GameObject& go) {
        if (go.tag_ == tag) out.push_back(&go);
        return true;
    });
    return out;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    detail::ForEachActiveObject([&](GameObject& go) {
        if (go.name_ == name) found = &go;
        return found == nullptr;
    });
    return found;
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    detail::BumpComponentsVersion();
}

namespace {
uint64_t g_layersVersion = 0;
}

void GameObject::SetLayer(int layer) {
    layer_ = layer;
    ++g_layersVersion;
}

uint64_t GameObject::LayersVersion() {
    return g_layersVersion;
}

bool GameObject::IsLive() const {
    // An object without a scene is not live either.
    return scene_ && !scene_->dormant_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The engine works out the effective state. Without one, the object's own flag is taken as is,
    // and neither parent nor children are considered.
    if (Engine* e = Engine::TryCurrent())
        e->RefreshActive(*this);
    else
        activeInHierarchy_ = active;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("Component " + type.name + " cannot be added: it has no default constructor");
        return nullptr;
    }
    // The transform is a member of every object, so the existing one is returned and no second one
    // is made.
    if (type.name == "Transform") return &transform_;
    auto c = type.create();
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Runs after the owner is set and the component stored, so its wake-up code can already reach
    // the object and find the component on it. On an object that is asleep, the component is added
    // without being woken.
    if (IsLive() && activeInHierarchy_) {
        Engine& e = Engine::Current();
        e.Track(*raw);
        e.WakeComponent(*raw);
    }
    return raw;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& k : transform_.children_)
        k->SetSceneRecursive(scene);
}

// ---------------------------------------------------------------- Instantiate

namespace {

GameObject* CloneTree(const GameObject& src, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& comps,
                      std::unique_ptr<GameObject>& out, Scene* scene);

}  // namespace

// Gives the copying code below access to the private parts of objects, scenes and transforms. Its
// methods write fields directly, so no activation or enable callbacks run while a copy is half
// built.
class CloneAccess {
  public:
    static std::unique_ptr<GameObject> Make(const GameObject& src, Scene* scene) {
        auto go = std::unique_ptr<GameObject>(new GameObject(src.name_, scene));
        go->tag_ = src.tag_;
        go->layer_ = src.layer_;
        go->activeSelf_ = src.activeSelf_;
        // Stays false until ComputeActive sets it from the finished hierarchy.
        go->activeInHierarchy_ = false;
        go->transform_.localPosition_ = src.transform_.localPosition_;
        go->transform_.localRotation_ = src.transform_.localRotation_;
        go->transform_.localScale_ = src.transform_.localScale_;
        return go;
    }
    static void AddChild(GameObject& parent, std::unique_ptr<GameObject> child) {
        child->transform_.parent_ = &parent.transform_;
        parent.transform_.children_.push_back(std::move(child));
    }
    static void AddComponent(GameObject& go, std::unique_ptr<Component> c, const Component& src) {
        c->owner_ = &go;
        // The cast of the source relies on both components having the same type, as CloneTree
        // creates the copy from the source's own type.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            b->enabled_ = static_cast<const Behaviour&>(src).enabled_;
        go.components_.push_back(std::move(c));
    }
    static void AddRoot(Scene& scene, std::unique_ptr<GameObject> go) {
        scene.roots_.push_back(std::move(go));
    }
    static void MarkDirty(Transform& t) { t.MarkDirty(); }
    static void WakeTree(GameObject& go) {
        Engine& e = Engine::Current();
        e.SyncTree(go);
        e.WakeTree(go);
    }
    // Sets the effective flags from the top down: an object is active only if its own flag and
    // those of all its ancestors up to the starting point are set, and parentActive is true.
    static void ComputeActive(GameObject& go, bool parentActive) {
        go.activeInHierarchy_ = go.activeSelf_ && parentActive;
        for (auto& k : go.transform_.children_)
            ComputeActive(*k, go.activeInHierarchy_);
    }
};

namespace {

// Copies an object and, recursively, its children, without component fields: these pairs go into
// comps for the caller to fill. The new object is handed over through out, which owns it.
GameObject* CloneTree(const GameObject& src, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& comps,
                      std::unique_ptr<GameObject>& out, Scene* scene) {
    out = CloneAccess::Make(src, scene);
    GameObject* go = out.get();
    map[&src] = go;
    // The transform gets its own entry, because fields may refer to it instead of to the object.
    map[&src.GetTransform()] = &go->GetTransform();
    for (auto& c : src.Components()) {
        const TypeInfo& type = c->Type();
        if (!type.create) {
            Log::Error("Component " + type.name + " cannot be copied: no default constructor");
            // The component is missing from the map too, so copied references to it keep pointing
            // at the original.
            continue;
        }
        auto copy = type.create();
        Component* raw = copy.get();
        map[c.get()] = raw;
        comps.emplace_back(c.get(), raw);
        CloneAccess::AddComponent(*go, std::move(copy), *c);
    }
    const Transform& t = src.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        std::unique_ptr<GameObject> child;
        CloneTree(t.GetChild(i)->GetGameObject(), map, comps, child, scene);
        CloneAccess::AddChild(*go, std::move(child));
    }
    return go;
}

// Position and rotation must be given together or both be null, as only position is tested. The
// copy goes into the parent's scene if there is a parent, else into the given scene, else into the
// active or default one.
GameObject& InstantiateImpl(const GameObject& original, Transform* parent, const Vec3* position,
                            const Quat* rotation, Scene* into = nullptr) {
    Engine& e = Engine::Current();
    Scene* scene =
        parent ? parent->GetGameObject().GetScene() : (into ? into : &e.ActiveOrDefaultScene());
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> comps;
    std::unique_ptr<GameObject> root;
    CloneTree(original, map, comps, root, scene);
    // Fields are copied only now that the map is complete. A root component that refers to a
    // grandchild could not be pointed at its copy earlier, as that did not exist yet. References
    // to objects outside the tree are kept.
    for (auto& [s, d] : comps)
        s->Type().clone(*s, *d, map);
    GameObject& go = *root;
    go.SetName(original.Name() + "(Clone)");
    if (parent) {
        CloneAccess::AddChild(parent->GetGameObject(), std::move(root));
    } else {
        CloneAccess::AddRoot(*scene, std::move(root));
    }
    Transform& t = go.GetTransform();
    // A copy at the root takes the original's world placement: local x 1 under a plain parent at x
    // 10 becomes x 11. Under a parent with no position given, the local values copied earlier
    // stand.
    if (position) {
        t.SetPositionAndRotation(*position, *rotation);
    } else if (!parent) {
        t.SetPositionAndRotation(original.GetTransform().Position(),
                                 original.GetTransform().Rotation());
    }
    CloneAccess::MarkDirty(t);
    CloneAccess::ComputeActive(go, parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    // Comes last, so that wake-up code sees final fields, placement and active flags. Copies in a
    // dormant scene stay asleep.
    if (go.IsLive() && go.ActiveInHierarchy()) CloneAccess::WakeTree(go);
    return go;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Scene& scene) {
    return InstantiateImpl(original, nullptr, nullptr, nullptr, &scene);
}

}  // namespace Rz
