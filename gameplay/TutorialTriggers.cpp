/*
 * Turns physics and visibility callbacks into tutorial progress. TutorialTrigger and CameraRayTut
 * invoke an event set up in the scene data, while OnViewTrigger and HitDetection call
 * InstructionCompleted on the tutorial manager directly. Flags, a list of cars already hit or a
 * component switching itself off keep repeated callbacks from advancing the tutorial again.
 */
#include "gameplay/TutorialTriggers.h"

#include <algorithm>

#include "gameplay/TutorialManager.h"
#include "gameplay/TutorialSteps.h"
#include "platform/engine/Log.h"

void TutorialTrigger::Start() {
    triggerCollider = GetComponent<Rz::Collider>();
}

void TutorialTrigger::OnTriggerEnter(Rz::Collider& other) {
    if (other.CompareTag("Rerizor") || other.CompareTag("Player")) Fire();
}

void TutorialTrigger::Fire() {
    if (fired_) return;
    // Set before the event is invoked, so a handler that leads back into Fire returns at once.
    fired_ = true;
    OnTriggerEvent.Invoke();
    if (auto* c = triggerCollider.Get()) c->SetEnabled(false);
}

void CameraRayTut::Start() {
    Self = &GetTransform();
}

void CameraRayTut::FixedUpdate() {
    auto* self = Self.Get();
    if (!self) return;
    if (!Rz::Physics::Raycast(self->Position(), self->Forward(), raycastDistance, hit)) return;
    if (!hit.collider) return;
    Rz::GameObject& target = hit.collider->GetGameObject();
    auto* trigger = target.GetComponent<TutorialTrigger>();
    if (!trigger) return;
    trigger->OnTriggerEvent.Invoke();
    target.SetActive(false);
    // One trigger met ends the ray's work: this component stays off until something enables it
    // again.
    SetEnabled(false);
}

void OnViewTrigger::OnBecameVisible() {
    if (fired_) return;
    fired_ = true;
    Rz::Log::Debug("Visible on cam");
    if (auto* tutorial = TutorialManager::Instance()) tutorial->InstructionCompleted();
}

void HitDetection::Awake() {
    HitAudio = GetComponent<Rz::AudioSource>();
}

void HitDetection::OnTriggerEnter(Rz::Collider& other) {
    Rz::GameObject& go = other.GetGameObject();
    if (go.CompareTag("AI_Player")) HitCar(go);
}

void HitDetection::HitCar(Rz::GameObject& car) {
    // A hit car stays in the scene for another 1.5 s and may enter the trigger again; the list
    // makes each car count once.
    for (auto& seen : hitCars_)
        if (seen.Get() == &car) return;
    hitCars_.emplace_back(&car);
    auto* tutorial = TutorialManager::Instance();
    if (tutorial)
        if (auto* effects = tutorial->RerizorBoostObj.Get())
            effects->InstantiateExplosionEffect(car.GetTransform());
    TutorialSteps::PlayOneShot(HitAudio, explosionClip, 0.7f);
    if (tutorial && !isHit) {
        isHit = true;
        tutorial->InstructionCompleted();
    }
    auto* boost = tutorial ? tutorial->RerizorBoostObj.Get() : nullptr;
    // Tested separately from isHit, so a first hit made while the boost is on completes two
    // instructions in the same call.
    if (tutorial && !BoostHit && (tutorial->isBoostActive || (boost && boost->isUsingBoost))) {
        BoostHit = true;
        tutorial->InstructionCompleted();
    }
    Rz::Destroy(car, kCarRemoveDelay);
    // Uses the same delay as the car's removal, so the handler is due when the car is.
    if (tutorial) tutorial->Invoke("RerizorHandler", kCarRemoveDelay);
}
