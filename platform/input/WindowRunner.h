#pragma once
// Drives an engine in a window with the wall clock: pumps the window's events (keys, mouse,
// fingers, and the game pads, opened as they are plugged in and closed as they go) into the
// input module, runs a frame, and paces frames to Time::TargetFrameRate (the display's rate when
// that is -1; vsync does the rest). Closing the window requests quit; Run returns after the
// frame that saw it. A screenshot can be taken after a number of frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Rz {

class Engine;
class Window;

class WindowRunner {
  public:
    WindowRunner(Engine& engine, Window& window);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Writes a PNG of frame `afterFrames` (counted from the start of Run), then quits when
    // `quitAfter` is set.
    void RequestScreenshot(std::string path, int afterFrames, bool quitAfter = true);
    // Checked after every frame: once it holds, the run ends after that frame (and takes a
    // requested screenshot not yet taken of it).
    void StopWhen(std::function<bool()> done) { stopWhen_ = std::move(done); }
    // Runs until quit is requested or the window closes; at most `maxFrames` when >= 0.
    // Returns 0, or 1 when a requested screenshot could not be written.
    int Run(int maxFrames = -1);
    // Moves the window's pending events into the input module; false when it was closed.
    bool PumpEvents();
    int FramesRun() const { return frames_; }

  private:
    struct Devices;
    Engine& engine_;
    Window& window_;
    std::string screenshotPath_;
    int screenshotFrame_ = -1;
    bool quitAfterScreenshot_ = true;
    int frames_ = 0;
    std::function<bool()> stopWhen_;
    std::unique_ptr<Devices> devices_;
};

}  // namespace Rz
