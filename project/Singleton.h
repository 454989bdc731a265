#pragma once
// Base of the scene singletons: managers that a scene contains exactly once and that others
// reach through `T::Instance()`. It only finds the scene's copy; it never creates one.
//
//   class ModesManager : public Singleton<ModesManager> { RZ_COMPONENT(ModesManager) ... };

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

template <class T>
class Singleton : public Rz::Behaviour {
  public:
    // The cached copy while it lives; otherwise the first active, enabled T in the open scenes
    // (cached for next time); nullptr when no scene holds one.
    static T* Instance() {
        T* cached = instance.Get();
        if (cached && !cached->IsDestroyPending()) return cached;
        instance.Reset();
        for (T* candidate : Rz::FindObjectsOfType<T>()) {
            if (candidate->IsActiveAndEnabled() && !candidate->IsDestroyPending()) {
                instance = Rz::Ref<T>(candidate);
                break;
            }
        }
        return instance.Get();
    }

  protected:
    Singleton() = default;

    // A weak handle, so a copy destroyed with its scene reads as absent and the next scene's
    // copy is found afresh.
    static inline Rz::Ref<T> instance;
};
