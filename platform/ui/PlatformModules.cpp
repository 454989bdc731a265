/*
 * Adds the input, UI and render modules to an engine in that fixed order, with either a null
 * backend or an OpenGL one drawing to a window.
 */
#include "platform/ui/PlatformModules.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputModule.h"
#include "platform/render/GlBackend.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiModule.h"

namespace Rz {

void InstallHeadlessModules(Engine& engine, int width, int height) {
    engine.AddModule(std::make_unique<InputModule>());
    engine.AddModule(std::make_unique<UiModule>());
    engine.AddModule(std::make_unique<RenderModule>(std::make_unique<NullBackend>(width, height)));
}

bool InstallWindowedModules(Engine& engine, Window& window) {
    Font::PrepareDefaults();  // the glyphs are made while the renderer starts
    // The backend is made and tested before any module is added, so a failure leaves the engine's
    // modules as they were. A closed window gives a null backend and takes the same failure path.
    auto backend = window.IsOpen() ? std::make_unique<GlBackend>(window) : nullptr;
    if (!backend || !backend->Ok()) {
        Log::Error("The OpenGL renderer could not start");
        return false;
    }
    engine.AddModule(std::make_unique<InputModule>());
    engine.AddModule(std::make_unique<UiModule>());
    engine.AddModule(std::make_unique<RenderModule>(std::move(backend)));
    return true;
}

}  // namespace Rz
