/*
 * Collects its children as spawn points on Awake, then places a prefab copy at a random one when
 * asked.
 */
#include "gameplay/CarSpawner.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Random.h"

void CarSpawner::Awake() {
    parentTransform = &GetTransform();
    CarSpawnPoints.clear();
    for (int i = 0; i < GetTransform().ChildCount(); ++i)
        CarSpawnPoints.emplace_back(GetTransform().GetChild(i));
}

void CarSpawner::SpawnNewCar() {
    ++CarSpawn;
    // Only the first call gets past here; later calls just raise the counter.
    if (CarSpawn != 1) return;
    auto* prefab = CarPrefab.Get();
    if (!prefab || CarSpawnPoints.empty()) return;
    auto* point = Rz::Random::Pick(CarSpawnPoints).Get();
    if (!point) return;
    Rz::GameObject& car = Rz::Instantiate(*prefab, point->Position(), Rz::Quat{1, 0, 0, 0});
    car.SetActive(true);
    GameplayPorts::Get().SetIndicator(car, CarIndicator);
}
