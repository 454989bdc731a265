/*
 * Wires the game's libraries into one engine and decides when a run with bots ends and with which
 * exit code. InstallModules fills the service holder first, then adds the engine modules and the
 * pilots that the options ask for; ApplyGameOptions follows, since it puts the start override into
 * that holder. During the run AfterFrame polls the pilots, and at the end FinishRun prints their
 * result lines and merges their verdicts. Those two choose the playing pilot by the same tests on
 * the options, so a change to one needs the same change in the other.
 */
#include "app/Registration.h"

#include <iostream>

#include "analytics/AnalyticsRegistration.h"
#include "analytics/ConsentRegistration.h"
#include "app/Autoplay.h"
#include "app/CommandLineStart.h"
#include "app/ScreenshotStage.h"
#include "app/autoplay/AdsPilot.h"
#include "app/autoplay/CarPilot.h"
#include "app/autoplay/FaultRunPilot.h"
#include "app/autoplay/MenuPilot.h"
#include "core/CoreComponents.h"
#include "core/CoreServices.h"
#include "core/GameManager.h"
#include "core/LevelComponents.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/GameplayServices.h"
#include "interfaces/GameServices.h"
#include "mediation/MediationInspector.h"
#include "mediation/MediationRegistration.h"
#include "mediation/MediationReport.h"
#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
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

// Setup calls this before it loads the first scene, so the scene files find their component types
// known.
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
    RegisterConsentComponents();
    RegisterGameplayComponents();
}

void InstallServices(Rz::Engine& engine) {
    // The installers run in the order of this array, core first. A new library's services get into
    // the holder by adding its installer here.
    constexpr Game::ServiceInstaller kInstallers[] = {
        &InstallCoreServices,      &InstallShellServices,    &InstallMediationServices,
        &InstallAnalyticsServices, &InstallGameplayServices,
    };
    Game::GameServices& services = Game::GameServices::Of(engine);
    for (Game::ServiceInstaller install : kInstallers)
        install(services);
}

void InstallModules(Rz::Engine& engine, const AppOptions& options, Rz::Window* window) {
    InstallServices(engine);
    engine.AddModule(std::make_unique<Rz::PhysicsWorld>());
    engine.AddModule(std::make_unique<Rz::NavMeshWorld>());
    // Without a window the second test is not reached, so the null pointer is never dereferenced.
    // A window whose modules fail to install falls back to the headless set as well.
    if (!window || !Rz::InstallWindowedModules(engine, *window)) {
        Rz::InstallHeadlessModules(engine);
        // Nothing shows a headless frame and the null backend has no pixels to capture.
        engine.FindModule<Rz::RenderModule>()->SetBuildFrames(false);
    }
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Sdl));
    Rz::BackgroundFileWriter::Install(engine);
    if (options.autoplay) {
        // Text other than "random" or "idle" selects the bot.
        const Autoplay::Pilot pilot = options.autoplayPilot == "random" ? Autoplay::Pilot::Random
                                      : options.autoplayPilot == "idle" ? Autoplay::Pilot::Idle
                                                                        : Autoplay::Pilot::Bot;
        // Both pilots are installed because the vehicle is not known yet; CarPilot::Driving()
        // later tells which of them counts. Without a seed both get 1, so such runs start from the
        // same random state. The car pilot learns only whether to idle: "random" reaches it as
        // false, just as "bot" does.
        Autoplay::Install(engine, options.seed.value_or(1), pilot);
        CarPilot::Install(engine, options.seed.value_or(1), pilot == Autoplay::Pilot::Idle);
    }
    // Without a mode the bot plays the whole game: menus, every unlocked mode, results.
    if (options.autoplay && options.mode.empty())
        MenuPilot::Install(engine, options.seed.value_or(1));
    if (!options.show.empty()) ScreenshotStage::Install(engine, options.show);
    if (options.adPilot > 0) AdsPilot::Install(engine, options.adPilot, options.seed.value_or(1));
    if (options.faultRun > 0) FaultRunPilot::Install(engine, options.faultRun);
}

void ApplyGameOptions(const AppOptions& options) {
    if (!options.server.empty()) VornikGames::Shared::SharedUtils::SetCoreUrl(options.server);
    // A settings file named on the command line replaces the one in the data folder; the two are
    // not merged.
    if (!options.adSandbox.empty())
        Rz::SandboxAds::LoadSettings(options.adSandbox);
    else
        Rz::SandboxAds::LoadFromDataFolder(Rz::DataFolder::Path());
    if (!options.remoteData.empty()) {
        // A file that cannot be read is passed over, and no server value is set.
        if (auto text = Rz::Files::ReadAllText(options.remoteData))
            Rz::Firebase::RemoteConfig::SetServerValue(*text);
    }
    // --mode and --scene still start at the splash, which hands over to what they ask for.
    const bool otherScene = !options.scene.empty() && options.scene != AppOptions{}.scene;
    // An unchanged scene is handed over as an empty string. With mode "rampage" and no scene,
    // CommandLineStart then falls back to "Prototype"; given the default name it would return the
    // splash itself as the scene to open.
    if (!options.mode.empty() || otherScene)
        if (auto* services = Game::GameServices::Current())
            services->Provide<Game::IStartOverride>(std::make_shared<CommandLineStart>(
                options.mode, otherScene ? options.scene : std::string()));
    // The inspector is always there for F9 and its tap pattern; --inspector opens it.
    MediationInspector::Ensure();
    if (options.inspector) MediationInspector::OpenAtStart();
}

bool AfterFrame(Rz::Engine&, const AppOptions& options) {
    // Starts as true so that an ad pilot running without a bot is not held up by one.
    bool botDone = true;
    if (options.autoplay) {
        if (options.mode.empty())
            botDone = MenuPilot::Failed();
        else
            botDone = CarPilot::Driving() ? CarPilot::Finished() : Autoplay::Finished();
    }
    // The ad pilot is asked first: while it is on, it and the bot must both be done, and the fault
    // run is not consulted. A fault run without it ends on its own word, even if a bot is still
    // playing.
    if (options.adPilot > 0) return AdsPilot::Finished() && botDone;
    if (options.faultRun > 0) return FaultRunPilot::Finished();
    return options.autoplay && botDone;
}

int FinishRun(Rz::Engine&, const AppOptions& options) {
    // The checks below only ever raise the code to 1 and never put it back to 0, so one failure
    // among several pilots is enough to fail the run.
    int code = 0;
    if (options.autoplay) {
        if (options.mode.empty()) {
            code = MenuPilot::ExitCode();
        } else if (CarPilot::Driving()) {
            std::cout << CarPilot::ResultLine() << std::endl;
            if (!CarPilot::Finished()) code = 1;
        } else {
            std::cout << Autoplay::ResultLine() << std::endl;
            // A lost level still exits with 0. Only a run cut off before the result was settled,
            // by the frame limit for instance, gives 1.
            if (!Autoplay::Finished()) code = 1;
        }
    }
    if (options.adPilot > 0) {
        std::cout << AdsPilot::ResultLine() << std::endl;
        if (!AdsPilot::Passed()) code = 1;
    }
    if (options.faultRun > 0) {
        std::cout << FaultRunPilot::ResultLine() << std::endl;
        if (!FaultRunPilot::Passed()) code = 1;
    }
    if (options.mediationReport) {
        const Pivra* p = Pivra::Instance();
        // The line is printed even without a mediation instance, so a reader of the output can
        // count on finding it.
        std::cout << (p ? MediationReport::Line(*p) : std::string("{\"mediation\":null}"))
                  << std::endl;
    }
    return code;
}

int RunWindow(Rz::Engine& engine, Rz::Window& window, const AppOptions& options) {
    Rz::WindowRunner runner(engine, window);
    // A bot's windowed run ends when the bot is done, as a headless one does.
    if (options.autoplay) runner.StopWhen([&] { return AfterFrame(engine, options); });
    int frames = options.frames;
    // Counts 60 frames to the second, where the headless loop divides by its runner's step: 2.5
    // seconds give 150 frames.
    if (frames == 0 && options.seconds > 0) frames = static_cast<int>(options.seconds * 60 + 0.5);
    if (!options.screenshot.empty())
        runner.RequestScreenshot(options.screenshot, frames > 0 ? frames : 120);
    // The run gets one frame more than the limit: with 300 frames the screenshot is requested for
    // 300 and the runner receives 301. Without a limit the screenshot is set for 120 and the
    // runner receives -1.
    int code = runner.Run(frames > 0 ? frames + 1 : -1);
    int finish = FinishRun(engine, options);
    // FinishRun has already run by now, so the result lines appear even if the runner failed; the
    // runner's own code then takes precedence.
    return code != 0 ? code : finish;
}

}  // namespace Rerizor
