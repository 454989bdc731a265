#include "gameplay/GameplayServices.h"

#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/PlayerReferences.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/RerizorRampageHandler.h"
#include "interfaces/IModeGameplay.h"
#include "platform/engine/Log.h"

namespace {

// The scene's Rampage HUD handler; a scene without one skips the call with a line.
RampageModeHandler* Handler(const char* call) {
    auto* handler = Rz::FindObjectOfType<RampageModeHandler>();
    if (!handler)
        Rz::Log::Info(std::string("RampageModeHandler not found in the scene: ") + call +
                      " skipped");
    return handler;
}

class TornadoGameplay final : public Game::IModeGameplay {
  public:
    std::optional<int> RampageObjectivesCount() override {
        if (auto* modes = ModesManager::Instance()) return modes->RampageObjectivesCount;
        return std::nullopt;
    }
    std::unique_ptr<IModeHandler> CreateRampageHandler() override {
        return std::make_unique<RerizorRampageHandler>();
    }
    void HideRerizorControllerButtons() override {
        if (auto* h = Handler("HideRerizorControllerButtons")) h->HideRerizorControllerButtons();
    }
    void ShowRerizorControllerButtons() override {
        if (auto* h = Handler("ShowRerizorControllerButtons")) h->ShowRerizorControllerButtons();
    }
    void StartRerizorBoost() override {
        if (auto* h = Handler("StartRerizorBoost")) h->StartRerizorBoost();
    }
    void StopRerizorBoost() override {
        if (auto* h = Handler("StopRerizorBoost")) h->StopRerizorBoost();
    }
    void PlayConfettiParticles() override {
        if (auto* player = PlayerReferences::Instance())
            player->PlayConfettiParticles();
        else
            Rz::Log::Info("PlayerReferences not found in the scene: PlayConfettiParticles skipped");
    }
};

}  // namespace

void InstallGameplayServices(Game::GameServices& services) {
    services.Provide<Game::IModeGameplay>(std::make_shared<TornadoGameplay>());
    auto ports = std::make_shared<GameplayPorts>();
    GameplayBindings::Bind(*ports);
    services.Provide<GameplayPorts>(ports);
}
