#pragma once
// A breakable prop: meets the tornado, is counted towards the Rampage objectives, and breaks
// into its chunks, which fly off and tumble before the prop is removed.

#include <functional>
#include <map>
#include <vector>

#include "gameplay/PropType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class destruction : public Rz::Behaviour {
    RZ_COMPONENT(destruction)
    std::vector<Rz::Ref<Rz::GameObject>> Chunks;
    std::vector<Rz::Ref<Rz::GameObject>> HidingObjs;
    float ExplosionForce = 200;
    float ChunksRotation = 20;
    float strength = 5;
    bool DestroyAftertime = true;
    float time = 1;
    Rz::Ref<Rz::GameObject> FX;
    // A big prop: its break shakes the camera a little (the scene's CameraShake).
    bool shakesCamera = false;
    // Breaking it in Rampage adds a step to the energy bar, as a smashed roaming car does.
    bool givesEnergy = false;
    bool _isOnce = false;
    std::map<PropType, std::function<void(int)>> UpdateProps;

    void Start() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void OnCollisionEnter(const Rz::Collision& collision) override;

    // The contact paths, by the other object (the callbacks above resolve it).
    void TriggerWith(Rz::GameObject& other);
    void CollisionWith(Rz::GameObject& other, float relativeSpeed);

    void Crushing();
    void DestructObject();
    void HandleProps(int index, PropType type);
    // Broken, and so about to be removed.
    bool IsCrushed() const { return crushed_; }

    static void Methods(Rz::MethodTable<destruction>& m) {
        m("DestructObject", &destruction::DestructObject);
        m("Crushing", &destruction::Crushing);
    }

    template <class V>
    void Fields(V& v) {
        v("Chunks", Chunks);
        v("HidingObjs", HidingObjs);
        v("ExplosionForce", ExplosionForce);
        v("ChunksRotation", ChunksRotation);
        v("strength", strength);
        v("DestroyAftertime", DestroyAftertime);
        v("time", time);
        v("FX", FX);
        v("shakesCamera", shakesCamera);
        v("givesEnergy", givesEnergy);
    }

  private:
    // The break's show: the chunks fly round the funnel, a big prop shakes the camera.
    void BreakEffects();
    bool crushed_ = false;
};
