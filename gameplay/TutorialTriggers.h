#pragma once
// The tutorials' detectors: a trigger volume that fires its authored event once, a ray from the
// camera that fires the trigger it meets, a renderer that completes an instruction the first
// time a camera sees it, and the tornado's hit detection in the tornado tutorial.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentCall.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

class TutorialTrigger : public Rz::Behaviour {
    RZ_COMPONENT(TutorialTrigger)
    Rz::UiEvent<> OnTriggerEvent;
    Rz::Ref<Rz::Collider> triggerCollider;

    void Start() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    // Fires the authored event and stops this trigger from firing again.
    void Fire();

    template <class V>
    void Fields(V& v) {
        v("OnTriggerEvent", OnTriggerEvent);
    }

  private:
    bool fired_ = false;
};

class CameraRayTut : public Rz::Behaviour {
    RZ_COMPONENT(CameraRayTut)
    Rz::Ref<Rz::Transform> Self;
    Rz::RaycastHit hit;
    float raycastDistance = 100;

    void Start() override;
    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("raycastDistance", raycastDistance);
    }
};

class OnViewTrigger : public Rz::Behaviour {
    RZ_COMPONENT(OnViewTrigger)

    // The first time only: later visibility changes complete nothing more.
    void OnBecameVisible() override;

  private:
    bool fired_ = false;
};

class HitDetection : public Rz::Behaviour {
    RZ_COMPONENT(HitDetection)
    Rz::ClipRef explosionClip;
    bool isHit = false;
    bool BoostHit = false;
    Rz::Ref<Rz::AudioSource> HitAudio;

    static constexpr float kCarRemoveDelay = 1.5f;

    void Awake() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    // A computer car touched by the tornado.
    void HitCar(Rz::GameObject& car);

    template <class V>
    void Fields(V& v) {
        v("explosionClip", explosionClip);
    }

  private:
    std::vector<Rz::Ref<Rz::GameObject>> hitCars_;
};
