/*
 * Keeps, per engine, a parked list and an out list for each template, plus a map from copy to
 * template. Spawn moves a copy from parked to out or instantiates one; Despawn looks up the
 * template and moves the copy back. Copies can be destroyed elsewhere at any time, so lists are
 * pruned before they are used or counted.
 */
#include "platform/packages/ObjectPool.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"

namespace Rz::ObjectPool {

namespace {

class PoolModule final : public EngineModule {
  public:
    struct Entry {
        std::vector<Ref<GameObject>> parked, out;
    };
    // Keyed by the template's address: two templates with equal content have separate pools.
    std::map<const GameObject*, Entry> entries;
    // Filled when a copy is made and not cleared when it dies, so a hit here is a hint that
    // Despawn confirms against the lists.
    std::map<const GameObject*, const GameObject*> templateOf;

    static PoolModule& Of(Engine& engine) {
        if (auto* m = engine.FindModule<PoolModule>()) return *m;
        return engine.AddModule(std::make_unique<PoolModule>());
    }

    // Drops copies that are gone.
    static void Prune(std::vector<Ref<GameObject>>& list) {
        // Copies marked for destruction count as gone too, since reusing one would hand out an
        // object about to vanish.
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [](const Ref<GameObject>& r) { return !r || r->IsDestroyPending(); }),
            list.end());
    }
};

}  // namespace

GameObject& Spawn(const GameObject& prefab, Vec3 position, Quat rotation) {
    PoolModule& pool = PoolModule::Of(Engine::Current());
    PoolModule::Entry& entry = pool.entries[&prefab];
    // Must come before the emptiness test, so that back() yields a live object.
    PoolModule::Prune(entry.parked);
    GameObject* object = nullptr;
    if (!entry.parked.empty()) {
        object = entry.parked.back().Get();
        entry.parked.pop_back();
        // Detaches first, then places, then activates, so code that runs on activation sees the
        // new position.
        object->GetTransform().SetParent(nullptr, false);
        object->GetTransform().SetPositionAndRotation(position, rotation);
        object->SetActive(true);
    } else {
        object = &Instantiate(prefab, position, rotation, nullptr);
        object->SetActive(true);
        pool.templateOf[object] = &prefab;
    }
    PoolModule::Prune(entry.out);
    entry.out.emplace_back(object);
    return *object;
}

void Despawn(GameObject& object) {
    PoolModule& pool = PoolModule::Of(Engine::Current());
    auto it = pool.templateOf.find(&object);
    if (it == pool.templateOf.end()) {
        Destroy(object);
        return;
    }
    PoolModule::Entry& entry = pool.entries[it->second];
    auto out = std::find_if(entry.out.begin(), entry.out.end(),
                            [&](const Ref<GameObject>& r) { return r.Get() == &object; });
    // Known address but not handed out: a copy already parked was despawned twice, and the second
    // call does nothing.
    if (out == entry.out.end()) {
        const bool parked =
            std::any_of(entry.parked.begin(), entry.parked.end(),
                        [&](const Ref<GameObject>& r) { return r.Get() == &object; });
        if (!parked) Destroy(object);  // not ours after all (a reused address)
        return;
    }
    entry.out.erase(out);
    // Stays in the scene while inactive; the reference stored next does not keep it alive.
    object.SetActive(false);
    entry.parked.emplace_back(&object);
}

int ParkedCount(const GameObject& prefab) {
    PoolModule& pool = PoolModule::Of(Engine::Current());
    auto& list = pool.entries[&prefab].parked;
    PoolModule::Prune(list);
    return static_cast<int>(list.size());
}

int ActiveCount(const GameObject& prefab) {
    PoolModule& pool = PoolModule::Of(Engine::Current());
    auto& list = pool.entries[&prefab].out;
    PoolModule::Prune(list);
    return static_cast<int>(list.size());
}

}  // namespace Rz::ObjectPool
