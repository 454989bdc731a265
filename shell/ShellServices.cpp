/*
 * Connects two game service interfaces to objects that live in the scenes. The adapters hold no
 * state and look their target up on every call, so they can be installed before the sound
 * controller or the fader exists. Sound calls made without a controller are dropped, while a scene
 * change made without a fader still goes through, only without the fade.
 */
#include "shell/ShellServices.h"

#include "core/GameEnums.h"
#include "interfaces/ISceneTransitions.h"
#include "interfaces/ISoundService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"

namespace {

// The sound controller exists from the first scene that carries it; until then nothing plays.
class ControllerSound final : public Game::ISoundService {
  public:
    bool IsAvailable() const override { return Lumo_SFXController::Instance() != nullptr; }
    void PlaySingleSFX(SoundType sound) override {
        if (auto* sfx = Lumo_SFXController::Instance()) sfx->PlaySingleSFX(sound);
    }
    void PlayMusicLoop(SoundType music) override {
        if (auto* sfx = Lumo_SFXController::Instance()) sfx->PlayMusicLoop(music);
    }
    void StopMusicLoop() override { Call(&Lumo_SFXController::StopMusicLoop); }
    void PauseMusicLoop() override { Call(&Lumo_SFXController::PauseMusicLoop); }
    void ResumeMusicLoop() override { Call(&Lumo_SFXController::ResumMusicLoop); }

  private:
    // Shared null check for the calls without arguments: the instance is read once and the member
    // function runs on that same pointer.
    static void Call(void (Lumo_SFXController::*method)()) {
        if (auto* sfx = Lumo_SFXController::Instance()) (sfx->*method)();
    }
};

class FadeTransitions final : public Game::ISceneTransitions {
  public:
    void CreateFader() override {
        Rz::GameObject& fade = Rz::GameObject::Create("FadeSystem");
        auto* system = fade.AddComponent<FadeSystem>();
        system->Initialize(&fade.GetTransform());
    }
    void LoadScene(const std::string& sceneName) override {
        if (FadeSystem* fade = FadeSystem::Instance()) {
            fade->LoadScene(sceneName);
        } else {
            Rz::Log::Warning("FadeSystem not available: loading " + sceneName + " directly");
            // Losing the fade is acceptable, losing the scene change is not: without this the
            // player would stay in the current scene.
            Rz::SceneManager::LoadScene(sceneName);
        }
    }
};

}  // namespace

void InstallShellServices(Game::GameServices& services) {
    services.Provide<Game::ISoundService>(std::make_shared<ControllerSound>());
    services.Provide<Game::ISceneTransitions>(std::make_shared<FadeTransitions>());
}
