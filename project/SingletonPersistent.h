#pragma once
// Base of the process-wide components (fade system, sound controller, initializer, mediation):
// the first copy created wins and survives scene loads; a copy that a later scene brings along
// is destroyed with its whole object, so scenes may carry their own copy without duplicating it.
//
// Derived classes put their creation work in `OnSingletonAwake()`, which runs only for the copy
// that won. A derived class that overrides `Awake()` itself must call
// `SingletonPersistent<T>::Awake()` first and stop when `IsDuplicate()` is true.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

template <class T>
class SingletonPersistent : public Rz::Behaviour {
  public:
    // The surviving copy, or nullptr before one was created (or after it was destroyed).
    static T* Instance() { return instance_.Get(); }
    static void SetInstance(T* value) { instance_ = Rz::Ref<T>(value); }

    void Awake() override {
        T* current = instance_.Get();
        if (current && current != static_cast<T*>(this)) {
            duplicate_ = true;
            Rz::Destroy(GetGameObject());
            return;
        }
        instance_ = Rz::Ref<T>(static_cast<T*>(this));
        Rz::DontDestroyOnLoad(GetGameObject());
        OnSingletonAwake();
    }

    // True for a copy refused because another one already existed (it is being destroyed).
    bool IsDuplicate() const { return duplicate_; }

  protected:
    SingletonPersistent() = default;
    virtual void OnSingletonAwake() {}

  private:
    static inline Rz::Ref<T> instance_;
    bool duplicate_ = false;
};
