#pragma once
// A scene that only passes the player on: when it starts it opens `Target` through the loading
// screen. The scene "GamePlay" of the scene list is one; the game plays in "Prototype".

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"

class SceneRedirect : public Rz::Behaviour {
    RZ_COMPONENT(SceneRedirect)

    VornikInteractive::Lumo::Generic::Scenes Target =
        VornikInteractive::Lumo::Generic::Scenes::Prototype;

    template <class V>
    void Fields(V& v) {
        v("Target", Target);
    }
    void Start() override;
};
