/*
 * Sends trigger and solid contacts alike to ContactWith, which picks a tagged sound source in the
 * scene by what was hit.
 */
#include "gameplay/DestructionSound.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Time.h"

void DestructionSound::OnTriggerEnter(Rz::Collider& other) {
    if (auto* go = GameplayPorts::Get().ColliderObject(other)) ContactWith(*go);
}

void DestructionSound::OnCollisionEnter(const Rz::Collision& collision) {
    if (auto* go = GameplayPorts::Get().CollisionObject(collision)) ContactWith(*go);
}

void DestructionSound::ContactWith(Rz::GameObject& other) {
    auto& ports = GameplayPorts::Get();
    if (other.CompareTag("Destructable")) {
        if (auto* s = Rz::GameObject::FindWithTag("HutDestroySound")) ports.PlayAudio(*s);
    } else if (other.CompareTag("Fence")) {
        float now = static_cast<float>(Rz::Time::GameTime());
        if (now > nextPlayTime) {
            if (auto* s = Rz::GameObject::FindWithTag("FenceHitSound")) ports.PlayAudio(*s);
            // The wait starts even if no source was found. With the default 0.5, a fence hit at 10
            // s silences fences until after 10.5 s.
            nextPlayTime = now + collisionCooldown;
        }
    }
}
