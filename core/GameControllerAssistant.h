#pragma once
// Hands the roaming tornado and the player to the car modes' behaviour once a level's briefing
// is closed. The behaviour selector belongs to the gameplay library, which links after the core:
// it is found by its registered type name, and the gameplay library fills `ModeOnCall` with the
// call that installs the mode (it takes two objects, which a by-name call cannot carry).

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GameControllerAssistant : public Rz::Behaviour {
    RZ_COMPONENT(GameControllerAssistant)

    static constexpr const char* kSelectorType = "RerizorBehaviourSelector";
    // selector.ModeOn(rerizorAgents, player); set by the gameplay library.
    static inline std::function<void(Rz::Component& selector, Rz::GameObject* rerizorAgents,
                                     Rz::GameObject* player)>
        ModeOnCall;

    void Awake() override;
    void InitializeWithGameMode();

    static void Methods(Rz::MethodTable<GameControllerAssistant>& m) {
        m("InitializeWithGameMode", &GameControllerAssistant::InitializeWithGameMode);
    }

    Rz::Ref<Rz::GameObject> _rerizorAgents;
    Rz::Ref<Rz::Component> _gameMode;
};
