#pragma once
// Spawns one car, once, at one of its child places (the tornado tutorial's target car).

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class CarSpawner : public Rz::Behaviour {
    RZ_COMPONENT(CarSpawner)
    Rz::Ref<Rz::GameObject> CarPrefab;
    std::vector<Rz::Ref<Rz::Transform>> CarSpawnPoints;
    std::string CarIndicator;
    Rz::Ref<Rz::Transform> parentTransform;
    int CarSpawn = 0;

    void Awake() override;
    void SpawnNewCar();

    static void Methods(Rz::MethodTable<CarSpawner>& m) {
        m("SpawnNewCar", &CarSpawner::SpawnNewCar);
    }

    template <class V>
    void Fields(V& v) {
        v("CarPrefab", CarPrefab);
        v("CarIndicator", CarIndicator);
    }
};
