#pragma once
// Turns the raw events of each frame into touch, mouse, key and game-pad states (its
// BeginFrame), so every Update of the frame reads the same fresh values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/input/GamePad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace Rz {

class InputModule : public EngineModule {
  public:
    static InputModule* Find();

    // Queues an event for the next frame.
    void Feed(const InputEvent& event) { pending_.push_back(event); }
    void BeginFrame() override;

    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    bool AnyKey() const;
    bool Mouse(int b) const { return b >= 0 && b < 3 && mouseHeld_[static_cast<size_t>(b)]; }
    bool MouseDown(int b) const { return b >= 0 && b < 3 && mouseDown_[static_cast<size_t>(b)]; }
    bool MouseUp(int b) const { return b >= 0 && b < 3 && mouseUp_[static_cast<size_t>(b)]; }
    Vec2 MousePosition() const { return mousePosition_; }
    const std::string& InputString() const { return typed_; }

    // Game pads: the reads combine every connected pad (a button is held when it is held on
    // any; an axis reads the pad that pushes it furthest), dead zones applied.
    int PadCount() const;
    bool PadButtonHeld(PadButton b) const;
    bool PadButtonDown(PadButton b) const;
    bool PadButtonUp(PadButton b) const;
    float PadAxisValue(PadAxis a) const;
    // PadButtonDown once: the first caller in a frame gets true, later ones false, so one
    // press works one shortcut.
    bool TakePadButtonDown(PadButton b);

    // Drops every held key, button and finger (the window lost focus).
    void ReleaseAll();

  private:
    static size_t Index(KeyCode k) {
        auto i = static_cast<size_t>(k);
        return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
    }
    Touch* MutableTouch(int fingerId);
    static int64_t Channel(const InputEvent& e);
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& e);

    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
    static constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);
    struct Pad {
        int id = 0;
        bool removed = false;  // unplugged this frame: its buttons read released, then it goes
        std::array<bool, kPadButtons> held{}, down{}, up{};
        std::array<float, kPadAxes> axes{};
    };
    Pad* FindPad(int id);
    bool ApplyPad(const InputEvent& e);
    template <class Read>
    bool AnyPad(Read read) const;

    std::vector<InputEvent> pending_;
    std::vector<Pad> pads_;
    std::array<bool, kPadButtons> padTaken_{};
    std::vector<Touch> touches_;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePosition_{0};
    std::string typed_;
};

}  // namespace Rz
