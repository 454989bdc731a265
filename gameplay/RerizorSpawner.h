#pragma once
// Releases two or three wandering tornadoes a few seconds into the level. Each one roams the
// spawner's points on the navigation mesh, resting `pauseDuration` seconds at each, senses the
// player (RerizorHitPlayer) and shows an off-screen arrow of the spawner's `UIRenderer` style.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class RerizorSpawner : public Rz::Behaviour {
    RZ_COMPONENT(RerizorSpawner)
    Rz::Ref<Rz::GameObject> spawnRerizorPos;
    Rz::Ref<Rz::GameObject> rerizorPrefab;  // template
    float pauseDuration = 3;
    float spawnTimer = 2;
    std::vector<Rz::Ref<Rz::Transform>> destinations;
    std::string UIRenderer;  // indicator style

    void Start() override;
    // Makes one tornado at a random destination and starts its wandering; null without a
    // template or destinations.
    Rz::GameObject* SpawnRerizor();
    const std::vector<Rz::Ref<Rz::GameObject>>& Spawned() const { return spawned_; }

    template <class V>
    void Fields(V& v) {
        v("spawnRerizorPos", spawnRerizorPos);
        v("rerizorPrefab", rerizorPrefab);
        v("pauseDuration", pauseDuration);
        v("spawnTimer", spawnTimer);
        v("UIRenderer", UIRenderer);
    }

  private:
    Rz::Routine SpawnRoutine();
    Rz::Routine Wander(Rz::Ref<Rz::GameObject> rerizor);
    Rz::Transform* RandomDestination() const;
    std::vector<Rz::Ref<Rz::GameObject>> spawned_;
};
