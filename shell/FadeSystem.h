#pragma once
// The persistent scene-change service: every change of scene goes through LoadScene. This first
// form loads at once; the fade overlay comes with the loading screen.

#include <string>

#include "core/SingletonPersistent.h"
#include "platform/engine/Transform.h"

class FadeSystem : public SingletonPersistent<FadeSystem> {
    RZ_COMPONENT(FadeSystem)

    // `parent` is the object the fade overlay will hang from.
    void Initialize(Rz::Transform* parent);
    void LoadScene(const std::string& sceneName);

    static void Methods(Rz::MethodTable<FadeSystem>& m) { m("LoadScene", &FadeSystem::LoadScene); }

  private:
    Rz::Ref<Rz::Transform> parent_;
};
