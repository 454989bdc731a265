#pragma once
// Installs rendering, input and the UI into an engine, in the order the frame needs them:
// input first (its events feed the UI's routing), then the UI, then rendering.

namespace Rz {

class Engine;
class Window;

// Null rendering at 1280x720; input only from Input::Inject* calls.
void InstallHeadlessModules(Engine& engine, int width = 1280, int height = 720);
// OpenGL rendering into `window` (open, and outliving the engine). False (logged) when the
// OpenGL backend cannot start; nothing is installed then, so the caller can fall back to
// InstallHeadlessModules.
bool InstallWindowedModules(Engine& engine, Window& window);

}  // namespace Rz
