/*
 * Start finds the mode handler by its tag and sets the car on its route; from then on a touch by
 * the object tagged Player decides its fate. From level 2 the car is smashed and paid for, and
 * below that it stays whole. Either way the touch is passed on to ModesManager.
 */
#include "gameplay/OnTriggerEvent.h"

#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/RampageModeHandler.h"

void OnTriggerEvent::Start() {
    if (auto* h = Rz::GameObject::FindWithTag("RampageHandler"))
        _rampageModeHandler = h->GetComponent<RampageModeHandler>();
    GameplayPorts::Get().StartCarRoute(GetGameObject());
}

void OnTriggerEvent::OnTriggerEnter(Rz::Collider& other) {
    if (auto* go = GameplayPorts::Get().ColliderObject(other)) TriggerWith(*go);
}

void OnTriggerEvent::TriggerWith(Rz::GameObject& other) {
    if (!other.CompareTag("Player") || smashed_) return;
    auto& ports = GameplayPorts::Get();
    auto* modes = ModesManager::Instance();
    // The same level that PropIndex::CanDestroyProp asks for cars.
    if (modes && modes->currentLevel >= 2) {
        // The wrecked car lives on until the delayed destroy below, so this flag makes later
        // touches return early.
        smashed_ = true;
        Rz::GameObject& self = GetGameObject();
        if (auto* sound = adc.Get()) ports.PlayAudio(*sound);
        ports.Vibrate();
        ports.IncrementCountOfCars();
        ports.AddEnergy();
        ports.AddDestoyedCar();
        if (auto* h = _rampageModeHandler.Get()) {
            h->SpawnMoreCarsCall();
            h->InstantiateExplosionEffect(GetTransform());
        }
        ports.SetColliderEnabled(self, false);
        ports.AddForce(self, GetTransform().Up() * 100.f, ForceKind::Force);
        ports.SetAiDriverEnabled(self, false);
        ports.SetMass(self, 15.f);
        // Index 4 is the fifth child, hence the check for more than four.
        if (GetTransform().ChildCount() > 4)
            GetTransform().GetChild(4)->GetGameObject().SetActive(false);
        Rz::Destroy(self, 1.f);
    }
    if (modes) modes->CountProp(PropType::Cars, GetTransform().Position());
}

void OnTriggerEvent::OnDestroy() {
    // After a smash this comes with the delayed destroy, not at the moment of impact.
    if (auto* h = _rampageModeHandler.Get()) h->AddEnergyInRerizor();
}
