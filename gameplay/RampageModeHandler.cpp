/*
 * Brings computer cars into the level and runs the tornado's effects: boost, speed lines,
 * explosions, energy gain and slow motion. Start prepares a hidden speed effect and launches the
 * first wave of cars; after that, SpawnMoreCarsCall adds one car per call. Starting and stopping
 * the boost set the tornado's speed and switch that same speed effect. Optional prefabs and scene
 * objects are tested before use, so a missing one only drops its own effect.
 */
#include "gameplay/RampageModeHandler.h"

#include "core/GameEnums.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/RerizorController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void RampageModeHandler::Start() {
    // An assigned canvas wins; the search by name is the fallback.
    if (!rerizorControlCanvas) rerizorControlCanvas = Rz::GameObject::Find("RerizorControls");
    RerizorEffectParent = Rz::GameObject::FindWithTag("SpeedLines");
    // Without the parent or the prefab, RerizorSpeedEffect stays empty and the later switches skip
    // it.
    if (auto* parent = RerizorEffectParent.Get(); parent && SpeedParticlesPrefab) {
        Rz::GameObject& fx =
            Rz::Instantiate(*SpeedParticlesPrefab.Get(), parent->GetTransform().Position(),
                            Rz::Quat{1, 0, 0, 0}, &parent->GetTransform());
        // Sets the identity rotation relative to the parent, so the effect lines up with it
        // however the parent is turned.
        fx.GetTransform().SetLocalRotation(Rz::Quat{1, 0, 0, 0});
        fx.SetActive(false);
        RerizorSpeedEffect = &fx;
    }
    // The waves belong to the mode; the tornado tutorial brings its own single car.
    if (GameplayPorts::Get().CurrentGameMode() !=
        static_cast<int>(VornikInteractive::Lumo::Generic::GameMode::Tutorial))
        StartCoroutine("InstantiateAndActivateCars");
}

// Returns null when there is no prefab, no location, or the picked location is gone, and callers
// then skip the car. Locations are picked independently, so two cars can share one. The car starts
// inactive and appears only when its wave switches it on.
Rz::GameObject* RampageModeHandler::CreateCar() {
    auto* prefab = carPrefab.Get();
    if (!prefab || spawnLocations.empty()) return nullptr;
    auto* place = Rz::Random::Pick(spawnLocations).Get();
    if (!place) return nullptr;
    Rz::Transform& t = place->GetTransform();
    Rz::GameObject& car = Rz::Instantiate(*prefab, t.Position(), t.Rotation());
    car.SetActive(false);
    carTemp.push_back(&car);
    return &car;
}

void RampageModeHandler::SetAll(const std::vector<Rz::Ref<Rz::GameObject>>& cars, bool active) {
    for (auto& c : cars)
        if (auto* car = c.Get()) car->SetActive(active);
}

// Each wave blinks the cars it made, even when a later wave has refilled carTemp meanwhile.
Rz::Routine RampageModeHandler::InstantiateAndActivateCars() {
    std::vector<Rz::Ref<Rz::GameObject>> wave;
    // Up to ten cars: shown after 2 seconds, hidden at 4 and shown for good at 5.
    for (int i = 0; i < 10; ++i)
        if (auto* car = CreateCar()) wave.push_back(car);
    co_await Rz::Wait::Seconds(2.f);
    SetAll(wave, true);
    co_await Rz::Wait::Seconds(2.f);
    SetAll(wave, false);
    co_await Rz::Wait::Seconds(1.f);
    SetAll(wave, true);
}

Rz::Routine RampageModeHandler::InstantiateMoreCars() {
    // Empties only the list; the cars already made stay in the scene, and a wave still blinking
    // keeps its own references.
    carTemp.clear();
    std::vector<Rz::Ref<Rz::GameObject>> wave;
    if (auto* car = CreateCar()) wave.push_back(car);
    co_await Rz::Wait::Seconds(2.f);
    SetAll(wave, true);
    co_await Rz::Wait::Seconds(2.f);
    SetAll(wave, false);
    co_await Rz::Wait::Seconds(1.f);
    SetAll(wave, true);
}

void RampageModeHandler::SpawnMoreCarsCall() {
    // A smashed car calls this from OnTriggerEvent, so each wreck asks for one replacement, with
    // the same blinking as the first wave.
    StartCoroutine("InstantiateMoreCars");
}

void RampageModeHandler::StartRerizorBoost() {
    isUsingBoost = true;
    auto* tornado = Rz::FindObjectOfType<RerizorController>();
    if (tornado) {
        if (auto* prefab = boostParticles.Get()) {
            Rz::Transform& t = tornado->GetTransform();
            // Parented to the tornado so that the particles travel with it, and kept so that
            // StopRerizorBoost can remove them.
            _particles = &Rz::Instantiate(*prefab, t.Position(), t.Rotation(), &t);
        }
        tornado->moveSpeed = 60;
    }
    if (auto* fx = RerizorSpeedEffect.Get()) fx->SetActive(true);
}

void RampageModeHandler::StopRerizorBoost() {
    isUsingBoost = false;
    Rz::Destroy(_particles.Get());
    // Drops the reference so that a later stop does not act on the same particles again.
    _particles.Reset();
    if (auto* tornado = Rz::FindObjectOfType<RerizorController>()) tornado->moveSpeed = 40;
    if (auto* fx = RerizorSpeedEffect.Get()) fx->SetActive(false);
}

void RampageModeHandler::ToggleRerizorEffect(bool on) {
    if (auto* fx = RerizorSpeedEffect.Get()) fx->SetActive(on);
}

void RampageModeHandler::HideRerizorControllerButtons() {
    if (auto* c = rerizorControlCanvas.Get()) c->SetActive(false);
}

void RampageModeHandler::ShowRerizorControllerButtons() {
    if (auto* c = rerizorControlCanvas.Get()) c->SetActive(true);
}

void RampageModeHandler::InstantiateExplosionEffect(Rz::Transform& place) {
    Rz::Vec3 p = place.Position();
    Rz::Quat r = place.Rotation();
    if (auto* fx = explosionParticleEffect.Get()) Rz::Instantiate(*fx, p, r);
    // The energy icon appears 5 units above the blast: a car at height 2 gets it at height 7.
    if (auto* icon = energyIconEffect.Get()) Rz::Instantiate(*icon, p + Rz::Vec3{0, 5, 0}, r);
}

void RampageModeHandler::AddEnergyInRerizor() {
    if (auto* whirl = Rz::GameObject::FindWithTag("RerizorWhirl"))
        GameplayPorts::Get().AddParticleStartSize(*whirl, 0.1f);
    // The gain adds up: ten destroyed cars raise moveSpeed by about 1.
    if (auto* tornado = Rz::FindObjectOfType<RerizorController>()) tornado->moveSpeed += 0.1f;
}

// Makes a separate speed effect from the one Start prepares: this one is held in SpeedParticles
// and removed by DestroySpeedParticle, not switched on and off.
void RampageModeHandler::SpeedParticle() {
    auto* parent = RerizorEffectParent.Get();
    auto* prefab = SpeedParticlesPrefab.Get();
    if (!parent || !prefab) return;
    Rz::GameObject& fx = Rz::Instantiate(*prefab, parent->GetTransform().Position(),
                                         Rz::Quat{1, 0, 0, 0}, &parent->GetTransform());
    fx.GetTransform().SetLocalRotation(Rz::Quat{1, 0, 0, 0});
    SpeedParticles = &fx;
}

void RampageModeHandler::DestroySpeedParticle() {
    Rz::Destroy(SpeedParticles.Get());
}

void RampageModeHandler::StartSlowMoEffect() {
    // Refuses at any scale other than exactly 1, so a paused game is not set moving and a second
    // call during slow motion does not start another run.
    if (Rz::Time::TimeScale() != 1.f) return;
    StartCoroutine(SlowMotion());
}

Rz::Routine RampageModeHandler::SlowMotion() {
    Rz::Time::SetTimeScale(0.5f);
    co_await Rz::Wait::Seconds(2.f);
    // Returning to 1 restores the scale the run began with, because StartSlowMoEffect starts it
    // only from 1.
    Rz::Time::SetTimeScale(1.f);
}
