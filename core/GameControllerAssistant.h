#pragma once
// Hands the roaming tornado and the player to the car modes' behaviour once a level's briefing
// is closed. The behaviour (its selector component) is the car modes' service.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GameControllerAssistant : public Rz::Behaviour {
    RZ_COMPONENT(GameControllerAssistant)

    void Awake() override;
    void InitializeWithGameMode();

    static void Methods(Rz::MethodTable<GameControllerAssistant>& m) {
        m("InitializeWithGameMode", &GameControllerAssistant::InitializeWithGameMode);
    }

    Rz::Ref<Rz::GameObject> _rerizorAgents;
    Rz::Ref<Rz::Component> _gameMode;
};
