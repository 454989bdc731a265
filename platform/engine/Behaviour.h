#pragma once
// Base of every component with engine callbacks, timed routines and calls by name.
//
// What exists when each callback fires:
//  - Awake: once, when the component first becomes live (added to an active object, or its
//    object first activated, or its scene committed). Other objects of the same scene exist
//    but may not have woken yet. Runs synchronously inside AddComponent / SetActive.
//  - OnEnable / OnDisable: each time the component becomes live-and-enabled, or stops being so.
//  - Start: once, before the first Update, after every Awake of the load that created it.
//  - FixedUpdate: each fixed step, before the physics step; Update and LateUpdate each frame.
//  - OnDestroy: when the object or component is destroyed (end of frame), or its scene unloads.
// Routines stop when the object is deactivated or destroyed. Delayed and repeating calls
// (Invoke) keep running while the object is inactive and die with the component.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Rz {

class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnBecameVisible() {}

    // Runs `routine` now up to its first wait. An inactive object starts nothing (logged).
    RoutineHandle StartCoroutine(Routine routine);
    // Starts the routine method registered under `name`.
    RoutineHandle StartCoroutine(const std::string& name);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Calls the method registered under `name` after `delay` seconds of game time.
    void Invoke(const std::string& name, float delay);
    // As Invoke, then every `period` seconds of game time.
    void InvokeRepeating(const std::string& name, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // Calls a method registered under `name` at once; false when there is none.
    bool SendMessage(const std::string& name, const CallArg& arg = {});

  private:
    friend class Engine;
    friend class GameObject;
    friend class CloneAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    int slot_[3] = {-1, -1, -1};  // positions in the engine's Update/FixedUpdate/LateUpdate lists
};

namespace detail {
template <class T>
uint32_t CallbackMask() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint32_t m = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kCallsUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= kCallsFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kCallsLateUpdate;
        if (!std::is_same_v<decltype(&T::OnBecameVisible), void (Behaviour::*)()>)
            m |= kCallsBecameVisible;
        using OnTrigger = void (Behaviour::*)(Collider&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
            !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
            m |= kCallsTriggers;
        using OnCollision = void (Behaviour::*)(const Collision&);
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>)
            m |= kCallsContacts;
        return m;
    } else {
        return 0;
    }
}
}  // namespace detail

}  // namespace Rz
