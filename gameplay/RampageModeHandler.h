/*
 * Gathers in one component the object references, the car lists and the boost flag that the mode's
 * waves, boost and effects work on. The wave and slow-motion steps are coroutines, so they can
 * spread their work over several frames, while the other operations are plain calls. Methods
 * publishes operations under string names and Fields exposes the references that are set from
 * outside. What neither table lists is reached only through C++ code.
 */
#pragma once
// The rest of Vazerar Udadiva mode: the waves of computer cars to smash, the tornado's speed
// lines and boost, the effects at a smashed car, slow motion and the tornado's control canvas.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class RampageModeHandler : public Rz::Behaviour {
    RZ_COMPONENT(RampageModeHandler)
    Rz::Ref<Rz::GameObject> rerizorControlCanvas;
    Rz::Ref<Rz::GameObject> boostParticles;
    Rz::Ref<Rz::GameObject> energyIconEffect;
    Rz::Ref<Rz::GameObject> explosionParticleEffect;
    Rz::Ref<Rz::GameObject> carPrefab;
    std::vector<Rz::Ref<Rz::GameObject>> spawnLocations;
    // Not listed in Fields, so this list starts empty and is filled at run time, unlike
    // spawnLocations, which is wired from outside.
    std::vector<Rz::Ref<Rz::GameObject>> carTemp;
    Rz::Ref<Rz::GameObject> SpeedParticlesPrefab;
    bool isUsingBoost = false;
    Rz::Ref<Rz::GameObject> RerizorSpeedEffect;
    Rz::Ref<Rz::GameObject> RerizorEffectParent;
    Rz::Ref<Rz::GameObject> _particles;
    Rz::Ref<Rz::GameObject> SpeedParticles;

    void Start() override;

    void StartRerizorBoost();
    void StopRerizorBoost();
    void ToggleRerizorEffect(bool on);
    void HideRerizorControllerButtons();
    void ShowRerizorControllerButtons();
    void InstantiateExplosionEffect(Rz::Transform& place);
    void SpawnMoreCarsCall();
    void AddEnergyInRerizor();
    void SpeedParticle();
    void DestroySpeedParticle();
    void StartSlowMoEffect();

    Rz::Routine InstantiateAndActivateCars();
    Rz::Routine InstantiateMoreCars();

    // Maps each name to a member so that the engine can call it by string, so renaming a method
    // means changing its string and its callers' strings too. InstantiateExplosionEffect, which
    // needs a Transform, is not in the table and has to be called directly.
    static void Methods(Rz::MethodTable<RampageModeHandler>& m) {
        m("InstantiateAndActivateCars", &RampageModeHandler::InstantiateAndActivateCars);
        m("InstantiateMoreCars", &RampageModeHandler::InstantiateMoreCars);
        m("StartRerizorBoost", &RampageModeHandler::StartRerizorBoost);
        m("StopRerizorBoost", &RampageModeHandler::StopRerizorBoost);
        m("ToggleRerizorEffect", &RampageModeHandler::ToggleRerizorEffect);
        m("HideRerizorControllerButtons", &RampageModeHandler::HideRerizorControllerButtons);
        m("ShowRerizorControllerButtons", &RampageModeHandler::ShowRerizorControllerButtons);
        m("SpawnMoreCarsCall", &RampageModeHandler::SpawnMoreCarsCall);
        m("AddEnergyInRerizor", &RampageModeHandler::AddEnergyInRerizor);
        m("SpeedParticle", &RampageModeHandler::SpeedParticle);
        m("DestroySpeedParticle", &RampageModeHandler::DestroySpeedParticle);
        m("StartSlowMoEffect", &RampageModeHandler::StartSlowMoEffect);
    }

    template <class V>
    void Fields(V& v) {
        // The string is the key a stored value is matched by, so it has to stay the same as in the
        // saved data even if the member is renamed.
        v("rerizorControlCanvas", rerizorControlCanvas);
        v("boostParticles", boostParticles);
        v("energyIconEffect", energyIconEffect);
        v("explosionParticleEffect", explosionParticleEffect);
        v("carPrefab", carPrefab);
        v("spawnLocations", spawnLocations);
        v("SpeedParticlesPrefab", SpeedParticlesPrefab);
    }

  private:
    // Creates one car at a random spawn place, switched off until its wave shows it.
    Rz::GameObject* CreateCar();
    // Takes the list as const: it can switch the cars on or off but cannot add or remove entries.
    static void SetAll(const std::vector<Rz::Ref<Rz::GameObject>>& cars, bool active);
    Rz::Routine SlowMotion();
};
