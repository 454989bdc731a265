/*
 * Clones the prefab boxCount times at start; with no prefab, or a count of zero or less, nothing
 * is made.
 */
#include "gameplay/ParticleBoxSpawner.h"

#include "platform/engine/Random.h"

void ParticleBoxSpawner::Start() {
    SpawnBoxes();
}

void ParticleBoxSpawner::SpawnBoxes() {
    SpawnBoxes(boxCount);
}

void ParticleBoxSpawner::SpawnBoxes(int spawnCount) {
    auto* prefab = boxPrefab.Get();
    if (!prefab) return;
    for (int i = 0; i < spawnCount; ++i)
        Rz::Instantiate(*prefab, GetRandomPosition(), Rz::Quat{1, 0, 0, 0});
}

// The disc lies flat: with radius 10, a random (0.5, -0.2) shifts the box by 5 in x and -2 in z.
Rz::Vec3 ParticleBoxSpawner::GetRandomPosition() const {
    Rz::Vec2 d = Rz::Random::InsideUnitCircle();
    return {spawnCenter.x + d.x * spawnRadius, spawnCenter.y, spawnCenter.z + d.y * spawnRadius};
}
