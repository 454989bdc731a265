/*
 * Awake asks the mode service for a selector component on this object and keeps it;
 * InitializeWithGameMode later passes that selector, with the tagged tornado and player, back to
 * the service.
 */
#include "core/GameControllerAssistant.h"

#include "interfaces/GameServices.h"
#include "interfaces/ICarModeBehaviour.h"
#include "platform/engine/Log.h"

void GameControllerAssistant::Awake() {
    if (auto* modes = Game::FindService<Game::ICarModeBehaviour>())
        _gameMode = Rz::Ref<Rz::Component>(modes->AddBehaviourSelector(GetGameObject()));
}

void GameControllerAssistant::InitializeWithGameMode() {
    _rerizorAgents = Rz::Ref<Rz::GameObject>(Rz::GameObject::FindWithTag("Rerizor"));
    Rz::GameObject* player = Rz::GameObject::FindWithTag("Player");
    Rz::Component* selector = _gameMode.Get();
    auto* modes = Game::FindService<Game::ICarModeBehaviour>();
    // Only these two are required; the tornado and player may be null when passed on.
    if (!selector || !modes) {
        Rz::Log::Warning("GameControllerAssistant: no mode behaviour to hand the level to");
        return;
    }
    modes->ModeOn(*selector, _rerizorAgents.Get(), player);
}
