/*
 * Trigger and collision contacts both end in HitBy, which acts on the first touch by the object
 * tagged Player and ignores the rest. The growth level then decides between losing the level and
 * shattering the box.
 */
#include "gameplay/ParticleBoxesHit.h"

#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"

void ParticleBoxesHit::OnTriggerEnter(Rz::Collider& other) {
    if (auto* go = GameplayPorts::Get().ColliderObject(other)) HitBy(*go);
}

void ParticleBoxesHit::OnCollisionEnter(const Rz::Collision& collision) {
    if (auto* go = GameplayPorts::Get().CollisionObject(collision)) HitBy(*go);
}

void ParticleBoxesHit::HitBy(Rz::GameObject& other) {
    if (!other.CompareTag("Player") || hit_) return;
    hit_ = true;
    auto* modes = ModesManager::Instance();
    // With no ModesManager the touch counts as the lowest level and loses.
    if (!modes || modes->currentLevel <= 0) {
        GameplayPorts::Get().GameLoose(kHazardBoxReason);
        return;
    }
    Rz::Transform& t = GetTransform();
    auto* fx = DestructionFX.Get();
    if (fx) {
        // Detached first, since a child of the box would be destroyed along with it.
        fx->GetTransform().SetParent(nullptr, true);
        fx->SetActive(true);
    }
    if (auto* shattered = ShatterdBoxPrefab.Get()) {
        Rz::GameObject& copy = Rz::Instantiate(*shattered, t.Position(), t.Rotation());
        Rz::Destroy(copy, destructionTime);
    }
    modes->ReducePlayerSize();
    Rz::Destroy(GetGameObject());
    if (fx) Rz::Destroy(*fx, destructionTime);
}
