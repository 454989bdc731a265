#include "platform/input/WindowRunner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"

namespace Rz {

namespace {

KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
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

// SDL's finger ids are large numbers; the game sees small ones, reused once lifted.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> fingers;
    return fingers;
}

int FingerSlot(SDL_FingerID id, bool create) {
    auto& f = Fingers();
    auto it = f.find(id);
    if (it != f.end()) return it->second;
    if (!create) return -2;
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (auto& [k, v] : f)
            if (v == slot) taken = true;
        if (!taken) break;
    }
    f[id] = slot;
    return slot;
}

}  // namespace

void WindowRunner::RequestScreenshot(std::string path, int afterFrames, bool quitAfter) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = afterFrames < 1 ? 1 : afterFrames;
    quitAfterScreenshot_ = quitAfter;
}

bool WindowRunner::PumpEvents() {
    InputModule* input = engine_.FindModule<InputModule>();
    SDL_Window* handle = window_.Handle();
    int winW = 1, winH = 1;
    if (handle) SDL_GetWindowSize(handle, &winW, &winH);
    float sx =
        winW > 0 ? static_cast<float>(window_.DrawableWidth()) / static_cast<float>(winW) : 1.f;
    float sy =
        winH > 0 ? static_cast<float>(window_.DrawableHeight()) / static_cast<float>(winH) : 1.f;
    auto mouse = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx,
                    static_cast<float>(window_.DrawableHeight()) - static_cast<float>(y) * sy};
    };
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
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->ReleaseAll();
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine_.SendApplicationPause(true);
                if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine_.SendApplicationPause(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat) break;
                feed({ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp,
                      0,
                      {},
                      FromScancode(ev.key.keysym.scancode)});
                break;
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.kind = K::Text;
                e.text = ev.text.text;
                feed(e);
                break;
            }
            case SDL_MOUSEMOTION:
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
                if (b < 0) break;
                feed({ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b,
                      mouse(ev.button.x, ev.button.y), KeyCode::None});
                break;
            }
            case SDL_FINGERDOWN:
                feed({K::PointerDown, FingerSlot(ev.tfinger.fingerId, true),
                      finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                break;
            case SDL_FINGERMOTION: {
                int slot = FingerSlot(ev.tfinger.fingerId, false);
                if (slot >= 0)
                    feed({K::PointerMove, slot, finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                break;
            }
            case SDL_FINGERUP: {
                int slot = FingerSlot(ev.tfinger.fingerId, false);
                if (slot >= 0)
                    feed({K::PointerUp, slot, finger(ev.tfinger.x, ev.tfinger.y), KeyCode::None});
                Fingers().erase(ev.tfinger.fingerId);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

int WindowRunner::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    int result = 0;
    while (!engine_.QuitRequested() && (maxFrames < 0 || frames_ < maxFrames)) {
        if (!PumpEvents()) {
            Log::Info("Window closed");
            engine_.RequestQuit();
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine_.Frame(dt);
        ++frames_;
        if (frames_ == screenshotFrame_) {
            auto* render = engine_.FindModule<RenderModule>();
            if (!render || !render->SaveScreenshot(screenshotPath_)) result = 1;
            if (quitAfterScreenshot_) engine_.RequestQuit();
        }
        // Pace to the target rate; vsync usually makes this a no-op.
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : window_.RefreshRate();
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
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
