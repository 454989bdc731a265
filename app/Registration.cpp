#include "app/Registration.h"

#include <iostream>

#include "core/CoreComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenModule.h"
#include "project/ProjectComponents.h"
#include "project/SharedUtils.h"
#include "shell/ShellComponents.h"

namespace Rerizor {

void RegisterAllComponents() {
    Rz::RegisterAudioComponents();
    Rz::RegisterTweenComponents();
    Rz::RegisterCoreComponents();
    Rz::RegisterProjectComponents();
    Rz::RegisterShellComponents();
}

void InstallModules(Rz::Engine& engine, const AppOptions&) {
    engine.AddModule(std::make_unique<Rz::TweenModule>());
    engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Sdl));
}

void ApplyGameOptions(const AppOptions& options) {
    if (!options.server.empty()) VornikGames::Shared::SharedUtils::SetCoreUrl(options.server);
}

bool AfterFrame(Rz::Engine&, const AppOptions&) {
    return false;
}

int FinishRun(Rz::Engine&, const AppOptions&) {
    return 0;
}

int RunWindow(Rz::Engine&, const AppOptions&) {
    std::cerr << "rerizor: the windowed runner is not built yet; use --headless\n";
    return 1;
}

}  // namespace Rerizor
