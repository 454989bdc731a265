/*
 * Drops one pooled stone near the spawner whenever its next spawn time has passed, and gives a
 * stone back to the pool when it hits the player. Start schedules a single call that lengthens the
 * delay, which Update reads only after a spawn, so the stone already due keeps its old time.
 */
#include "gameplay/StonesSpawner.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/packages/ObjectPool.h"
#include "platform/physics/Collision.h"

void StonesSpawner::Start() {
    _currentTransform = Rz::Ref<Rz::Transform>(&GetTransform());
    Invoke("IncreasespawningDelay", 5.f);
}

void StonesSpawner::IncreasespawningDelay() {
    _spawningDelayTime = 1.f;
}

void StonesSpawner::Update() {
    Rz::GameObject* stone = _stones.Get();
    const double now = Rz::Time::GameTime();
    if (!stone || !_currentTransform || now <= _nextTimeToSpawn) return;
    const Rz::Vec3 at = _currentTransform->Position();
    const int i = Rz::Random::Range(-_spawningDistance, _spawningDistance);
    const int j = Rz::Random::Range(-_spawningDistance, _spawningDistance);
    Rz::ObjectPool::Spawn(*stone,
                          {at.x + static_cast<float>(i), 15.f, at.z + static_cast<float>(j)},
                          Rz::Quat{1, 0, 0, 0});
    // Counted from now and not from the time that was due, so a long frame gives one stone and no
    // burst to catch up.
    _nextTimeToSpawn = now + _spawningDelayTime;
}

void StonesSpawner::DeactivateObject(Rz::GameObject& gm) {
    Rz::ObjectPool::Despawn(gm);
}

void StoneBehaviour::OnCollisionEnter(const Rz::Collision& collision) {
    if (collision.gameObject) HitBy(*collision.gameObject);
}

void StoneBehaviour::HitBy(Rz::GameObject& other) {
    if (other.CompareTag("Player")) StonesSpawner::DeactivateObject(GetGameObject());
}
