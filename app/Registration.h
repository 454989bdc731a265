#pragma once
// The one place that knows every library of the game: it registers their component types with
// the scene files, installs their services and the engine modules, and applies the command line to
// the game.

#include "app/AppOptions.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"

namespace Rerizor {

void RegisterAllComponents();
// Every library's services, into the holder of `engine`.
void InstallServices(Rz::Engine& engine);
// `window` is null for a headless run.
void InstallModules(Rz::Engine& engine, const AppOptions& options, Rz::Window* window);
// Settings that the command line overrides (server address, ad sandbox, start mode).
void ApplyGameOptions(const AppOptions& options);
// Called after every headless frame; true stops the run (the bot finished, for instance).
bool AfterFrame(Rz::Engine& engine, const AppOptions& options);
// Called once when the run stops; returns the process exit code.
int FinishRun(Rz::Engine& engine, const AppOptions& options);
// The windowed game; returns the process exit code.
int RunWindow(Rz::Engine& engine, Rz::Window& window, const AppOptions& options);

}  // namespace Rerizor
