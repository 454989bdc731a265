#pragma once
// Stone rain: stones from the object pool fall from height 15 at whole-unit offsets around the
// spawner, every 0.2 s for the first 5 s and every second after that. A stone that touches the
// player's car goes back to the pool at once (it does no damage).

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class StonesSpawner : public Rz::Behaviour {
    RZ_COMPONENT(StonesSpawner)
    Rz::Ref<Rz::GameObject> _stones;  // template, pooled
    int _spawningDistance = 3;
    double _nextTimeToSpawn = 0;
    Rz::Ref<Rz::Transform> _currentTransform;
    float _spawningDelayTime = 0.2f;

    void Start() override;
    void Update() override;
    static void DeactivateObject(Rz::GameObject& gm);
    void IncreasespawningDelay();

    static void Methods(Rz::MethodTable<StonesSpawner>& m) {
        m("IncreasespawningDelay", &StonesSpawner::IncreasespawningDelay);
    }

    template <class V>
    void Fields(V& v) {
        v("_stones", _stones);
        v("_spawningDistance", _spawningDistance);
        v("_spawningDelayTime", _spawningDelayTime);
    }
};

class StoneBehaviour : public Rz::Behaviour {
    RZ_COMPONENT(StoneBehaviour)
    void OnCollisionEnter(const Rz::Collision& collision) override;
    void HitBy(Rz::GameObject& other);
};
