#pragma once
// Holder of the celebration confetti the level controller plays when a level is won.

#include "platform/engine/GameObject.h"
#include "project/Singleton.h"

class PlayerReferences : public Singleton<PlayerReferences> {
    RZ_COMPONENT(PlayerReferences)
    Rz::Ref<Rz::GameObject> ConfettiParticles;

    void PlayConfettiParticles();
    void StopConfettiParticles();

    static void Methods(Rz::MethodTable<PlayerReferences>& m) {
        m("PlayConfettiParticles", &PlayerReferences::PlayConfettiParticles);
        m("StopConfettiParticles", &PlayerReferences::StopConfettiParticles);
    }

    template <class V>
    void Fields(V& v) {
        v("ConfettiParticles", ConfettiParticles);
    }
};
