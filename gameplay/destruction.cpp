/*
 * Breaks a prop on contact with an object tagged Player, through a trigger or a collision. Both
 * callbacks resolve the other object through GameplayPorts and pass it to TriggerWith or
 * CollisionWith, which decide whether it breaks; Crushing then hides the prop and launches its
 * chunks, and DestructObject schedules the removal. In Rampage the trigger path also reports the
 * prop to ModesManager through the handlers that Start registers.
 */
#include "gameplay/destruction.h"

#include "core/GameEnums.h"
#include "gameplay/CameraShake.h"
#include "gameplay/FunnelDebris.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/PropIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using VornikInteractive::Lumo::Generic::GameMode;

namespace {
bool InRampage() {
    return GameplayPorts::Get().CurrentGameMode() == static_cast<int>(GameMode::RerizorRampage);
}
}  // namespace

void destruction::Start() {
    if (InRampage()) {
        for (PropType type :
             {PropType::Cars, PropType::Fence, PropType::Huts, PropType::Windmills}) {
            // The handler ignores its int argument and reads the position when called, not when
            // registered. It captures this, so it must not be copied out to anything that outlives
            // the prop.
            UpdateProps[type] = [this, type](int) {
                if (auto* m = ModesManager::Instance())
                    m->CountProp(type, GetTransform().Position());
            };
        }
    }
    auto& ports = GameplayPorts::Get();
    if (ports.HasAudio(GetGameObject()))
        ports.SetPitch(GetGameObject(), Rz::Random::Range(0.7f, 1.1f));
}

void destruction::OnTriggerEnter(Rz::Collider& other) {
    if (auto* go = GameplayPorts::Get().ColliderObject(other)) TriggerWith(*go);
}

void destruction::OnCollisionEnter(const Rz::Collision& collision) {
    auto& ports = GameplayPorts::Get();
    if (auto* go = ports.CollisionObject(collision))
        CollisionWith(*go, ports.CollisionSpeed(collision));
}

void destruction::TriggerWith(Rz::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (_isOnce) return;
    auto* index = GetComponent<PropIndex>();
    if (InRampage() && index) {
        // Reported before the level test below, so a touch that leaves the prop whole reaches the
        // handler too.
        HandleProps(1, index->propType);
        auto* modes = ModesManager::Instance();
        int level = modes ? modes->currentLevel : 0;
        // A prop the tornado is still too small for stays whole and open to a later touch.
        if (!PropIndex::CanDestroyProp(index->propType, level)) return;
    }
    _isOnce = true;
    Crushing();
    DestructObject();
}

void destruction::CollisionWith(Rz::GameObject& other, float relativeSpeed) {
    if (InRampage() && other.CompareTag("Player")) {
        auto* modes = ModesManager::Instance();
        // In Rampage a collision breaks nothing without a manager to allow it; in other modes the
        // speed alone decides.
        if (!modes || !modes->CanProceedWithObjectDestruction()) return;
    }
    // The speed must exceed strength: with the default of 5, a contact at exactly 5 leaves the
    // prop whole.
    if (relativeSpeed > strength && other.CompareTag("Player")) {
        Crushing();
        DestructObject();
    }
}

void destruction::Crushing() {
    auto& ports = GameplayPorts::Get();
    // A collision may break a prop again after its trigger did: its energy and show are once.
    const bool first = !crushed_;
    crushed_ = true;
    for (auto& h : HidingObjs)
        if (auto* o = h.Get()) o->SetActive(false);
    if (auto* fx = FX.Get()) fx->SetActive(true);
    Rz::GameObject& self = GetGameObject();
    if (ports.HasAudio(self)) ports.PlayAudio(self);
    // The prop is only hidden and taken out of the physics, not deactivated, so its sound and the
    // delayed call below can still run.
    ports.SetRendererEnabled(self, false);
    ports.SetColliderEnabled(self, false);
    ports.SetKinematic(self, true);
    for (auto& c : Chunks) {
        auto* chunk = c.Get();
        if (!chunk) continue;
        // As triggers the chunks pass through things instead of bumping into them or each other;
        // this is set before they become active.
        ports.SetColliderTrigger(*chunk, true);
        chunk->SetActive(true);
        Rz::Transform& t = chunk->GetTransform();
        ports.AddForce(*chunk, t.Forward() * -ExplosionForce, ForceKind::Force);
        float r1 = Rz::Random::Range(-5.f, 5.f);
        float r2 = Rz::Random::Range(-5.f, 5.f);
        // Each chunk draws its own two factors from -5 to 5. With ChunksRotation at 20 that gives
        // torques between -100 and 100, so the chunks tumble differently.
        ports.AddRelativeTorque(*chunk, t.Forward() * (-ChunksRotation * r1), ForceKind::Force);
        ports.AddRelativeTorque(*chunk, t.Right() * (-ChunksRotation * r2), ForceKind::Force);
    }
    if (first && givesEnergy && InRampage()) ports.AddEnergy();
    if (first) BreakEffects();
    // Matters when Crushing is called on its own: with time at 1, removal comes about 2 s after
    // the break, 1 s here and 1 s in DestructObject. The contact paths call DestructObject
    // straight away, so there it takes 1 s.
    if (DestroyAftertime) Invoke("DestructObject", time);
}

void destruction::BreakEffects() {
    auto& ports = GameplayPorts::Get();
    if (!InRampage() || !ports.DrawsFrames()) return;
    auto* modes = ModesManager::Instance();
    // Without a manager or a player the chunks are not caught, but the camera can still shake.
    if (auto* funnel = modes ? modes->_player.Get() : nullptr) {
        for (auto& c : Chunks)
            if (auto* chunk = c.Get()) FunnelDebris::Catch(*chunk, *funnel);
    }
    if (shakesCamera)
        if (auto* shake = Rz::FindObjectOfType<CameraShake>()) shake->Shake();
}

void destruction::DestructObject() {
    Rz::Destroy(GetGameObject(), 1.f);
}

void destruction::HandleProps(int index, PropType type) {
    auto it = UpdateProps.find(type);
    // The map is filled only in Rampage and only for the four types listed in Start; any other
    // look-up ends here with a warning.
    if (it == UpdateProps.end() || !it->second) {
        Rz::Log::Warning("No behavior found for PropType " + PropTypeName(type));
        return;
    }
    it->second(index);
}
