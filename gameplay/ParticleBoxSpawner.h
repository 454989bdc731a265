#pragma once
// Scatters hazard boxes over a disc of the map when the level starts.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class ParticleBoxSpawner : public Rz::Behaviour {
    RZ_COMPONENT(ParticleBoxSpawner)
    Rz::Ref<Rz::GameObject> boxPrefab;
    Rz::Vec3 spawnCenter{0};
    float spawnRadius = 10;
    int boxCount = 10;

    void Start() override;
    void SpawnBoxes();
    void SpawnBoxes(int spawnCount);
    Rz::Vec3 GetRandomPosition() const;

    template <class V>
    void Fields(V& v) {
        v("boxPrefab", boxPrefab);
        v("spawnCenter", spawnCenter);
        v("spawnRadius", spawnRadius);
        v("boxCount", boxCount);
    }
};
