#include "app/Registration.h"

#include <iostream>

#include "analytics/AnalyticsRegistration.h"
#include "app/Autoplay.h"
#include "app/autoplay/CarPilot.h"
#include "core/CoreComponents.h"
#include "core/CoreServices.h"
#include "core/GameManager.h"
#include "core/LevelComponents.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/GameplayServices.h"
#include "mediation/MediationRegistration.h"
#include "mediation/MediationServices.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Log.h"
#include "platform/input/WindowRunner.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkRegistration.h"
#include "platform/services/BackgroundFileWriter.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/PlatformModules.h"
#include "platform/ui/UiComponents.h"
#include "platform/video/VideoComponents.h"
#include "project/LumoSettings.h"
#include "project/ProjectComponents.h"
#include "project/SharedUtils.h"
#include "shell/ShellComponents.h"
#include "shell/ShellServices.h"

namespace Rerizor {

void RegisterAllComponents() {
    Rz::RegisterPhysicsComponents();
    Rz::RegisterNavigationComponents();
    Rz::RegisterVehicleComponents();
    Rz::RegisterRenderComponents();
    Rz::RegisterUiComponents();
    Rz::RegisterVideoComponents();
    Rz::RegisterAudioComponents();
    Rz::RegisterTweenComponents();
    Rz::RegisterCoreComponents();
    RegisterLevelComponents();
    Rz::RegisterProjectComponents();
    Rz::RegisterShellComponents();
    Rz::RegisterSdkComponents();
    RegisterMediationComponents();
    RegisterAnalyticsComponents();
    RegisterGameplayComponents();
}

void InstallServices(Rz::Engine& engine) {
    constexpr Game::ServiceInstaller kInstallers[] = {
        &InstallCoreServices,
        &InstallShellServices,
        &InstallMediationServices,
        &InstallAnalyticsServices,
        &InstallGameplayServices,
    };
    Game::GameServices& services = Game::GameServices::Of(engine);
    for (Game::ServiceInstaller install : kInstallers)
        install(services);
}

void InstallModules(Rz::Engine& engine, const AppOptions& options, Rz::Window* window) {
    InstallServices(engine);
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    if (!window || !Rz::InstallWindowedModules(engine, *window)) {
        Rz::InstallHeadlessModules(engine);
        // Nothing shows a headless frame and the null backend has no pixels to capture.
        engine.FindModule<Rz::RenderModule>()->SetBuildFrames(false);
    }
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Sdl));
    Rz::BackgroundFileWriter::Install(engine);
    if (options.autoplay) {
        const Autoplay::Pilot pilot = options.autoplayPilot == "random" ? Autoplay::Pilot::Random
                                      : options.autoplayPilot == "idle" ? Autoplay::Pilot::Idle
                                                                        : Autoplay::Pilot::Bot;
        Autoplay::Install(engine, options.seed.value_or(1), pilot);
        CarPilot::Install(engine, options.seed.value_or(1));
    }
}

namespace {

// --mode: the choices the main menu and the selection screens would have made.
void StartInMode(const std::string& mode) {
    using VornikInteractive::Lumo::Generic::GameMode;
    using VornikInteractive::Lumo::Generic::Scenes;
    GameManager& gm = GameManager::Instance();
    // The splash screen, skipped here, tops up the save record's player and mode lists.
    gm.InitializeGame();
    if (SaveData* save = SaveData::Instance.get()) {
        const int players = VornikGames::Lumo::Settings::LumoSettings::GetTotalPlayers();
        for (int i = static_cast<int>(save->PlayersData.size()); i < players; ++i)
            save->PlayersData.emplace_back(i == 0);
        for (int i = static_cast<int>(save->rerizorGameModes.size()); i < save->TotalModes; ++i)
            save->rerizorGameModes.emplace_back(i <= 1);
        // The mode is asked for by name, so the player is taken to know the game already.
        if (!save->isTutorial || !save->carTutorial) {
            save->isTutorial = save->carTutorial = true;
            Lumo_SaveSystem::SaveProgress();
            Rz::Log::Info("--mode " + mode +
                          ": playing as a returning player, both tutorials "
                          "counted as done");
        }
    }
    gm.CurrentGameMode = mode == "rampage"  ? GameMode::RerizorRampage
                         : mode == "chaser" ? GameMode::RerizorChaser
                         : mode == "level"  ? GameMode::LevelMode
                                            : GameMode::RerizorSurvival;
    gm.SessionStartScene = mode == "rampage" ? Scenes::RerizorSelection : Scenes::PlayerSelection;
    gm.CurrentTutMode = TutorialModes::None;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = mode == "rampage" ? 6 : 1;  // the scene's sixth player is the tornado
    gm.EnvironmentIndex = 0;
}

}  // namespace

void ApplyGameOptions(const AppOptions& options) {
    if (!options.server.empty()) VornikGames::Shared::SharedUtils::SetCoreUrl(options.server);
    if (!options.adSandbox.empty())
        Rz::SandboxAds::LoadSettings(options.adSandbox);
    else
        Rz::SandboxAds::LoadFromDataFolder(Rz::DataFolder::Path());
    if (!options.remoteData.empty()) {
        if (auto text = Rz::Files::ReadAllText(options.remoteData))
            Rz::Firebase::RemoteConfig::SetServerValue(*text);
    }
    if (!options.mode.empty()) StartInMode(options.mode);
}

bool AfterFrame(Rz::Engine&, const AppOptions& options) {
    return options.autoplay && (CarPilot::Driving() ? CarPilot::Finished() : Autoplay::Finished());
}

int FinishRun(Rz::Engine&, const AppOptions& options) {
    if (!options.autoplay) return 0;
    if (CarPilot::Driving()) {
        std::cout << CarPilot::ResultLine() << std::endl;
        return CarPilot::Finished() ? 0 : 1;
    }
    std::cout << Autoplay::ResultLine() << std::endl;
    return Autoplay::Finished() ? 0 : 1;
}

int RunWindow(Rz::Engine& engine, Rz::Window& window, const AppOptions& options) {
    Rz::WindowRunner runner(engine, window);
    int frames = options.frames;
    if (frames == 0 && options.seconds > 0) frames = static_cast<int>(options.seconds * 60 + 0.5);
    if (!options.screenshot.empty())
        runner.RequestScreenshot(options.screenshot, frames > 0 ? frames : 120);
    int code = runner.Run(frames > 0 ? frames + 1 : -1);
    int finish = FinishRun(engine, options);
    return code != 0 ? code : finish;
}

}  // namespace Rerizor
