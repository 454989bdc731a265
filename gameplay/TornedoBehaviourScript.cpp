/*
 * Keeps a list of the stones that entered the trigger and in each frame applies forces to the
 * active ones, then resets their speed. The trigger callbacks add and remove entries, and Update
 * drops destroyed stones. A stone that is merely inactive stays listed and is skipped until it is
 * active again.
 */
#include "gameplay/TornedoBehaviourScript.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void TornedoBehaviourScript::Start() {
    currentTransform = Rz::Ref<Rz::Transform>(&GetTransform());
}

void TornedoBehaviourScript::OnTriggerEnter(Rz::Collider& other) {
    Entered(other.GetGameObject());
}

void TornedoBehaviourScript::OnTriggerExit(Rz::Collider& other) {
    Left(other.GetGameObject());
}

void TornedoBehaviourScript::Entered(Rz::GameObject& other) {
    if (!other.CompareTag("stones")) return;
    // Left can keep a stone that is still close, so it may enter again while listed; a second
    // entry would double its forces.
    for (auto& r : nerby)
        if (r.Get() == &other) return;
    nerby.emplace_back(&other);
}

void TornedoBehaviourScript::Left(Rz::GameObject& other) {
    if (!other.CompareTag("stones")) return;
    const float tx = GetTransform().Position().x;
    nerby.erase(std::remove_if(nerby.begin(), nerby.end(),
                               [&](const Rz::Ref<Rz::GameObject>& r) {
                                   if (!r) return true;  // destroyed meanwhile
                                   // Leaving the trigger is not enough: with the default radius of
                                   // 5, a stone 3 units away along x stays listed and is still
                                   // pulled.
                                   return r.Get() == &other &&
                                          std::abs(other.GetTransform().Position().x - tx) >
                                              radiusToRemoveObject;
                               }),
                nerby.end());
}

float TornedoBehaviourScript::Pull(Rz::Vec3 t, Rz::Vec3 o) const {
    // With the defaults, a stone 4 units away gets 10 - 4 x 0.5 = 8, and from 20 units on the pull
    // is 0.
    return Rz::Math::Clamp(force - glm::length(t - o) * distance, 0.f, 10.f);
}

void TornedoBehaviourScript::Update() {
    const Rz::Vec3 t = GetTransform().Position();
    for (auto it = nerby.begin(); it != nerby.end();) {
        Rz::GameObject* stone = it->Get();
        if (!stone || stone->IsDestroyPending()) {
            it = nerby.erase(it);
            continue;
        }
        // Moved on before the next check, whose continue would otherwise come back to the same
        // stone without end.
        ++it;
        auto* body = stone->GetComponent<Rz::Rigidbody>();
        if (!body || !stone->ActiveInHierarchy()) continue;
        const Rz::Vec3 o = stone->GetTransform().Position();
        const float f = Pull(t, o);
        // The offset is not normalised, so the force also grows with distance: 4 units away it is
        // 8 x 4 = 32.
        body->AddForce((t - o) * f, Rz::ForceMode::Force);
        body->AddForce(Rz::Math::Up * f * upwardForce, Rz::ForceMode::Force);
        // The horizontal offset turned a quarter about the vertical axis: the swirl.
        const Rz::Vec3 flat{o.x - t.x, 0, o.z - t.z};
        const Rz::Vec3 swirl{flat.z, 0, -flat.x};
        // twirlForce is a divisor: a larger value weakens the swirl, and zero turns it off.
        body->AddForce(swirl * (twirlForce != 0 ? f / twirlForce : 0.f), Rz::ForceMode::Force);
        const Rz::Vec3 v = body->Velocity();
        const float speed = glm::length(v);
        // Only the direction is kept; a speed near zero has none to normalise, so the stone is set
        // to rest.
        body->SetVelocity(speed > 0.00001f ? v / speed * maxSpeed : Rz::Vec3{0});
    }
}
