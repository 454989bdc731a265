#pragma once
// Coins placed in a level: a coin floats above its spot, turning; the player's car or tornado
// touching the spot pays one coin (saved at once), and the coin flies to the collector and
// bursts. A spot pays once, whatever touches it afterwards. CashEqaul shows the balance.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

class CoinReward : public Rz::Behaviour {
    RZ_COMPONENT(CoinReward)
    Rz::Ref<Rz::GameObject> coinPrefab;
    Rz::Ref<Rz::GameObject> _temp;   // the coin
    Rz::Ref<Rz::GameObject> _temp2;  // the collector
    bool _isToMove = false;

    static constexpr float kHeight = 10.f;
    static constexpr float kFlySpeed = 15.f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void OnCollisionEnter(const Rz::Collision& collision) override;
    // Collects the coin for `collector` (once).
    void Collect(Rz::GameObject& collector);
    void Sfx();
    bool Collected() const { return collected_; }

    static void Methods(Rz::MethodTable<CoinReward>& m) { m("Sfx", &CoinReward::Sfx); }
    template <class V>
    void Fields(V& v) {
        v("coinPrefab", coinPrefab);
    }

  private:
    bool collected_ = false;
};

class RotateCoin : public Rz::Behaviour {
    RZ_COMPONENT(RotateCoin)
    float rotateSpeed = 3;  // degrees per frame
    Rz::Ref<Rz::GameObject> rewardParticles;

    void Update() override;
    void OnDestroy() override;
    // The coin has been collected: its destruction bursts into the reward particles (a coin
    // that goes with its scene does not).
    void Collected() { burst_ = true; }

    template <class V>
    void Fields(V& v) {
        v("rotateSpeed", rotateSpeed);
        v("rewardParticles", rewardParticles);
    }

  private:
    bool burst_ = false;
};

class CashEqaul : public Rz::Behaviour {
    RZ_COMPONENT(CashEqaul)
    Rz::Ref<Rz::Text> coins;

    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("coins", coins);
    }
};
