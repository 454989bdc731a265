#pragma once
// A raw input event as the window (or a test, or a bot) delivers it; the input module turns
// the frame's events into touch, mouse, key and game-pad states.

#include <string>

#include "platform/engine/Math.h"
#include "platform/input/GamePad.h"
#include "platform/input/KeyCode.h"

namespace Rz {

struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Text,
        PadAdded,  // a game pad was plugged in (id: the pad)
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved
    };
    InputEvent() = default;
    InputEvent(Kind k, int i, Vec2 p, KeyCode kc = KeyCode::None)
        : kind(k), id(i), position(p), key(kc) {}

    Kind kind = Kind::PointerDown;
    int id = 0;        // finger id, mouse button (0 left, 1 right, 2 middle) or game pad
    Vec2 position{0};  // pixels, origin bottom-left
    KeyCode key = KeyCode::None;
    std::string text;  // typed characters (UTF-8) of a Text event
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0;  // the axis' new position (see GamePad.h)
};

}  // namespace Rz
