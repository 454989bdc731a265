#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (the display's refresh
// rate with vsync). With SDL_VIDEODRIVER=offscreen it renders with no X server at all.

#include <string>

struct SDL_Window;

namespace Rz {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Rerizor";
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false (and a log line) on failure.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    void Swap();
    void SetVsync(bool on);
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Refresh rate of the window's display in Hz, 60 when unknown.
    int RefreshRate() const;
    SDL_Window* Handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace Rz
