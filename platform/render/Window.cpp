/*
 * Wraps an SDL window and its OpenGL context. Open starts SDL video if needed, creates the window,
 * then the context, and makes it current; a failure after video has started unwinds through Close.
 * Close also serves the destructor and can run at any stage, since it checks each resource before
 * releasing it. The other methods cope with a window that is not open.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include "platform/engine/Log.h"
#include "platform/render/DriverAllocations.h"

namespace Rz {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    // An open window is kept as it is; the new options are ignored.
    if (window_) return true;
    DriverAllocationsIgnored driverAllocations;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Window: video could not start: ") + SDL_GetError());
            return false;
        }
        // Set only when this object started video, so Close does not shut down a subsystem someone
        // else is using.
        ownsVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        Log::Error(std::string("Window: could not be created: ") + SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SetVsync(options.vsync);
    return true;
}

// Releases in reverse order of creation: context, window, then video. Clearing each member makes a
// second call harmless.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Last one out shuts SDL down, which also closes its session-bus connection.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    ownsVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetVsync(bool on) {
    if (!context_) return;
    // Adaptive vsync first; plain vsync where the driver lacks it.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Measured in pixels, which can exceed the window size on high-DPI displays: 1280 units at scale 2
// give 2560.
int Window::DrawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    // SDL reports a refresh rate of 0 when it is unspecified, hence the check for a positive
    // value.
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace Rz
