/*
 * Connects the gameplay components to the interfaces through which the rest of the game calls
 * them. Each adapter finds its scene object at the moment of the call and keeps no pointer, so it
 * holds no state and survives scene changes. When the object is absent, the call is skipped,
 * mostly with a log line. The install function registers the three adapters and a bound table of
 * outside calls with one engine's services.
 */
#include "gameplay/GameplayServices.h"

#include "gameplay/GameplayBindings.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/PlayerReferences.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/RerizorBehaviourSelector.h"
#include "gameplay/RerizorRampageHandler.h"
#include "interfaces/ICarModeBehaviour.h"
#include "interfaces/IIndicatorService.h"
#include "interfaces/IModeGameplay.h"
#include "platform/engine/Log.h"
#include "platform/packages/OffScreenIndicator.h"
#include "platform/render/Camera.h"

namespace {

// The scene's Rampage HUD handler; a scene without one skips the call with a line.
RampageModeHandler* Handler(const char* call) {
    // Searches the scene on every call, and the result may be null, so each caller tests it before
    // use. The text passed in serves only to name the skipped call in the log.
    auto* handler = Rz::FindObjectOfType<RampageModeHandler>();
    if (!handler)
        Rz::Log::Info(std::string("RampageModeHandler not found in the scene: ") + call +
                      " skipped");
    return handler;
}

class TornadoGameplay final : public Game::IModeGameplay {
  public:
    // An empty result means there is no ModesManager, which a caller can tell apart from a count
    // of 0, meaning that no objectives are left.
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

// The car modes' behaviour: the selector that starts the roaming tornado's rule.
class RoamingTornadoModes final : public Game::ICarModeBehaviour {
  public:
    // Asking twice for the same host gives back the selector it already has, so one object does
    // not end up with two of them running the rule.
    Rz::Component* AddBehaviourSelector(Rz::GameObject& host) override {
        if (auto* existing = host.GetComponent<RerizorBehaviourSelector>()) return existing;
        return host.AddComponent<RerizorBehaviourSelector>();
    }
    void ModeOn(Rz::Component& selector, Rz::GameObject* rerizorAgents,
                Rz::GameObject* player) override {
        // The interface passes a plain component, so its type is checked at run time. A component
        // of another type only causes a warning, and the mode is not started.
        if (auto* s = dynamic_cast<RerizorBehaviourSelector*>(&selector))
            s->ModeOn(rerizorAgents, player);
        else
            Rz::Log::Warning("Car modes: the component handed over is no behaviour selector");
    }
};

// The off-screen indicators of the vehicle package: their renderer follows the main camera.
class PackageIndicators final : public Game::IIndicatorService {
  public:
    // Needs both the indicator renderer on the given object and a main camera at the time of the
    // call. If either is missing, nothing is assigned and no later attempt is made here, so the
    // caller has to call again once both exist.
    void AssignIndicatorCamera(Rz::GameObject& uiRenderer) override {
        auto* renderer = uiRenderer.GetComponent<Rz::OffScreenIndicatorRenderer>();
        Rz::Camera* main = Rz::Camera::Main();
        if (!renderer || !main) {
            Rz::Log::Info("Off-screen indicators: no renderer or no main camera to follow");
            return;
        }
        renderer->SetCamera(&main->GetGameObject());
    }
};

}  // namespace

// Should run before the first GameplayPorts::Get on this engine, since Get makes an unbound table
// when it finds none. The table is bound before it is provided, so nobody can fetch it half
// filled.
void InstallGameplayServices(Game::GameServices& services) {
    services.Provide<Game::IModeGameplay>(std::make_shared<TornadoGameplay>());
    services.Provide<Game::ICarModeBehaviour>(std::make_shared<RoamingTornadoModes>());
    services.Provide<Game::IIndicatorService>(std::make_shared<PackageIndicators>());
    auto ports = std::make_shared<GameplayPorts>();
    GameplayBindings::Bind(*ports);
    services.Provide<GameplayPorts>(ports);
}
