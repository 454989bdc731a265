#include "core/GameControllerAssistant.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

void GameControllerAssistant::Awake() {
    if (const Rz::TypeInfo* type = Rz::TypeRegistry::Find(kSelectorType)) {
        _gameMode = Rz::Ref<Rz::Component>(GetGameObject().AddComponent(*type));
    } else {
        Rz::Log::Warning("GameControllerAssistant: no RerizorBehaviourSelector type is registered");
    }
}

void GameControllerAssistant::InitializeWithGameMode() {
    _rerizorAgents = Rz::Ref<Rz::GameObject>(Rz::GameObject::FindWithTag("Rerizor"));
    Rz::GameObject* player = Rz::GameObject::FindWithTag("Player");
    Rz::Component* selector = _gameMode.Get();
    if (!selector || !ModeOnCall) {
        Rz::Log::Warning("GameControllerAssistant: no mode behaviour to hand the level to");
        return;
    }
    ModeOnCall(*selector, _rerizorAgents.Get(), player);
}
