/*
 * Runs the game's main loop and turns SDL's window events into the engine's own input events. Run
 * repeats the same steps: PumpEvents drains SDL's queue into the InputModule, the engine runs one
 * frame on that input, a due screenshot is saved, and the thread sleeps until the next frame is
 * due. Positions are converted to drawable pixels with the origin at the bottom left, and pad axes
 * to -1..1 with y up. Devices remembers, between pumps, which small number stands for which SDL
 * finger and which controllers are open.
 */
#include "platform/input/WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"

namespace Rz {

namespace {

// Scancodes name the key's place on the keyboard, not the letter the layout prints there. The
// three ranges are mapped by offset (C is A + 2), so KeyCode must keep its letters, Alpha1 to
// Alpha9 and F1 to F12 consecutive and in SDL's order.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the range above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

std::optional<PadButton> FromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            // Buttons without a PadButton give no value, and PumpEvents then feeds nothing.
            return std::nullopt;
    }
}

// SDL's axes run -32768..32767 with the sticks' y pointing down; triggers 0..32767.
std::optional<std::pair<PadAxis, float>> FromControllerAxis(Uint8 axis, Sint16 raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return std::pair{PadAxis::LeftX, v};
        case SDL_CONTROLLER_AXIS_LEFTY:
            // The sign is flipped because SDL gives negative y for a stick pushed away: raw -32768
            // becomes +1.
            return std::pair{PadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return std::pair{PadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return std::pair{PadAxis::RightY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return std::pair{PadAxis::LeftTrigger, std::max(0.f, v)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return std::pair{PadAxis::RightTrigger, std::max(0.f, v)};
        default:
            return std::nullopt;
    }
}

}  // namespace

// The devices the window's events speak of: the game's small finger numbers for SDL's large
// finger ids (reused once lifted), and the open game controllers by their instance id.
struct WindowRunner::Devices {
    std::map<SDL_FingerID, int> fingers;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // True only if this runner started SDL's controller subsystem. One that was already running is
    // left alone by the destructor.
    bool ownsControllers = false;

    // Gives a known finger its number. For a new one it picks the lowest free number when create
    // is set: with 0 and 2 in use, 0 is taken and 1 is returned.
    int FingerSlot(SDL_FingerID id, bool create) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        // Not -1, which stands for the mouse; callers test for slot >= 0.
        if (!create) return -2;
        int slot = 0;
        for (bool taken = true; taken; ++slot) {
            taken = false;
            for (auto& [k, v] : fingers)
                if (v == slot) taken = true;
            if (!taken) break;
        }
        fingers[id] = slot;
        return slot;
    }

    // The instance id of the controller at `deviceIndex`, opened; -1 when it cannot be.
    SDL_JoystickID Open(int deviceIndex) {
        // Opening is what makes SDL send this controller's button and axis events.
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Warning("Game pad " + std::to_string(deviceIndex) +
                         " could not be opened: " + SDL_GetError());
            return -1;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (pads.count(id)) {
            // SDL counts opens of the same controller, so this gives back just the extra one and
            // the handle in pads stays valid. Returning -1 keeps the caller from feeding a second
            // PadAdded.
            SDL_GameControllerClose(c);  // the same pad announced twice
            return -1;
        }
        pads[id] = c;
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("Game pad connected: ") + (name ? name : "unnamed"));
        return id;
    }

    bool Close(SDL_JoystickID id) {
        auto it = pads.find(id);
        // False for a pad that was never opened here, so no PadRemoved is fed for it.
        if (it == pads.end()) return false;
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        Log::Info("Game pad disconnected");
        return true;
    }

    ~Devices() {
        // Controllers are closed before the subsystem that owns them is shut down.
        for (auto& [id, c] : pads)
            SDL_GameControllerClose(c);
        if (ownsControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

WindowRunner::WindowRunner(Engine& engine, Window& window)
    : engine_(engine), window_(window), devices_(std::make_unique<Devices>()) {
    // Pads already plugged in arrive as "added" events of the first pump, like later ones.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // SDL returns 0 on success. A failure is only logged, and the game runs on without pads.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            devices_->ownsControllers = true;
        else
            Log::Warning(std::string("No game pads: ") + SDL_GetError());
    }
}

// Defined here because the unique_ptr can destroy Devices only where the struct is complete.
WindowRunner::~WindowRunner() = default;

void WindowRunner::RequestScreenshot(std::string path, int afterFrames, bool quitAfter) {
    screenshotPath_ = std::move(path);
    // Run counts a frame before comparing, so the first frame is number 1 and smaller values are
    // raised to it.
    screenshotFrame_ = afterFrames < 1 ? 1 : afterFrames;
    quitAfterScreenshot_ = quitAfter;
}

// Handles everything SDL has queued and returns false once a quit or window close was among it.
// The rest of the queue is still processed in that case.
bool WindowRunner::PumpEvents() {
    InputModule* input = engine_.FindModule<InputModule>();
    SDL_Window* handle = window_.Handle();
    int winW = 1, winH = 1;
    if (handle) SDL_GetWindowSize(handle, &winW, &winH);
    // Mouse positions come in window units, which on high-density screens are larger than pixels.
    // An 800-wide window with a 1600-wide drawable gives sx = 2, so x 100 becomes 200. The test
    // for zero avoids dividing by an empty size.
    float sx =
        winW > 0 ? static_cast<float>(window_.DrawableWidth()) / static_cast<float>(winW) : 1.f;
    float sy =
        winH > 0 ? static_cast<float>(window_.DrawableHeight()) / static_cast<float>(winH) : 1.f;
    auto mouse = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx,
                    static_cast<float>(window_.DrawableHeight()) - static_cast<float>(y) * sy};
    };
    // SDL gives finger positions as 0..1 of the window, so they are scaled by the drawable size
    // directly: y 0.25 on a height of 1200 becomes 900.
    auto finger = [&](float x, float y) {
        return Vec2{x * static_cast<float>(window_.DrawableWidth()),
                    (1.f - y) * static_cast<float>(window_.DrawableHeight())};
    };
    auto feed = [&](const InputEvent& e) {
        if (input) input->Feed(e);
    };
    using K = InputEvent::Kind;
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                // Releases that happen while another window has the focus don't arrive here, so
                // held keys would otherwise stay down.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->ReleaseAll();
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine_.SendApplicationPause(true);
                if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine_.SendApplicationPause(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's auto-repeat of a held key is not a new press.
                if (ev.key.repeat) break;
                feed({ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp,
                      0,
                      {},
                      FromScancode(ev.key.keysym.scancode)});
                break;
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.kind = K::Text;
                // Copies the text, as the next poll overwrites ev.
                e.text = ev.text.text;
                feed(e);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also sends mouse events made up from touches. The finger events below
                // already cover those, and taking both would show one finger twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                feed({K::MouseMove, 0, mouse(ev.motion.x, ev.motion.y), KeyCode::None});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
                // Further mouse buttons have no number in the input module and are dropped.
                if (b < 0) break;
                feed({ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b,
                      mouse(ev.button.x, ev.button.y), KeyCode::None});
                break;
            }
            case SDL_FINGERDOWN:
                feed({K::PointerDown, devices_->FingerSlot(ev.tfinger.fingerId, true),
                      finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                break;
            case SDL_FINGERMOTION: {
                int slot = devices_->FingerSlot(ev.tfinger.fingerId, false);
                if (slot >= 0)
                    feed({K::PointerMove, slot, finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                break;
            }
            case SDL_FINGERUP: {
                int slot = devices_->FingerSlot(ev.tfinger.fingerId, false);
                if (slot >= 0)
                    feed({K::PointerUp, slot, finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                // The number is free at once. If a new finger gets it within the same pump, its
                // PointerDown waits in the InputModule until the old touch has been seen lifted.
                devices_->fingers.erase(ev.tfinger.fingerId);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // For this event "which" is a device index; in the other controller events it is
                // the instance id. Open turns one into the other, so all pad events carry the same
                // id.
                SDL_JoystickID id = devices_->Open(ev.cdevice.which);
                if (id >= 0) feed({K::PadAdded, static_cast<int>(id), {}});
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                if (devices_->Close(ev.cdevice.which))
                    feed({K::PadRemoved, static_cast<int>(ev.cdevice.which), {}});
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto b = FromControllerButton(ev.cbutton.button)) {
                    InputEvent e{
                        ev.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp,
                        static_cast<int>(ev.cbutton.which),
                        {}};
                    e.padButton = *b;
                    feed(e);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (auto a = FromControllerAxis(ev.caxis.axis, ev.caxis.value)) {
                    InputEvent e{K::PadAxisMoved, static_cast<int>(ev.caxis.which), {}};
                    e.padAxis = a->first;
                    e.value = a->second;
                    feed(e);
                }
                break;
            default:
                break;
        }
    }
    return open;
}

// Loops until a quit is requested or frames_ reaches maxFrames; a negative maxFrames sets no
// limit. Returns 1 if a due screenshot could not be saved, otherwise 0.
int WindowRunner::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    int result = 0;
    while (!engine_.QuitRequested() && (maxFrames < 0 || frames_ < maxFrames)) {
        // Events are pumped before the frame so that it sees the newest input. After a close the
        // loop body still finishes, so one last frame runs before the quit is noticed.
        if (!PumpEvents()) {
            Log::Info("Window closed");
            engine_.RequestQuit();
        }
        auto now = Clock::now();
        // Measured from the same point of the previous pass, so it includes that pass's sleep.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine_.Frame(dt);
        ++frames_;
        // Asked after the frame, so the condition judges the state the frame left behind.
        const bool stop = stopWhen_ && stopWhen_();
        // A run stopped early still gets its picture, of the frame it stopped at.
        if (frames_ == screenshotFrame_ || (stop && frames_ < screenshotFrame_)) {
            auto* render = engine_.FindModule<RenderModule>();
            // A missing render module counts as a failed screenshot too.
            if (!render || !render->SaveScreenshot(screenshotPath_)) result = 1;
            if (quitAfterScreenshot_) engine_.RequestQuit();
        }
        if (stop) engine_.RequestQuit();
        // Pace to the target rate; vsync usually makes this a no-op.
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : window_.RefreshRate();
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Each due time is built on the previous one and not on the current time, so small
        // oversleeps don't add up. At 60 frames a second the period is about 16.7 ms; a loop up to
        // four periods (67 ms) late skips sleeping until it has caught up, and beyond that the
        // schedule restarts from now.
        next += period;
        now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > period * 4)
            next = now;  // far behind: do not try to catch up
    }
    return result;
}

}  // namespace Rz
