#pragma once
// Loads a zone scene additively while the player is near and unloads it when the player has
// gone; the gap between the two distances keeps a zone from flickering at its border.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class ZoneLoader : public Rz::Behaviour {
    RZ_COMPONENT(ZoneLoader)

    std::string sceneName;
    float loadDistance = 50.f;
    float unloadDistance = 60.f;
    Rz::Ref<Rz::GameObject> player;
    bool sceneLoaded = false;

    template <class V>
    void Fields(V& v) {
        v("sceneName", sceneName);
        v("loadDistance", loadDistance);
        v("unloadDistance", unloadDistance);
    }

    void Start() override;
    void Update() override;
};
