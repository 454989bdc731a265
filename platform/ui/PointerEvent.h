#pragma once
// A pointer (finger or mouse) as the UI routes it, and the handler interfaces a component
// implements to receive it. A press goes to the first handler on the topmost target's object
// or above it; release and drag go to the object that got the press; a click follows when the
// release is over that same object.

#include "platform/engine/Math.h"

namespace Rz {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0};       // pixels, origin bottom-left
    Vec2 pressPosition{0};  // where the press began
    Vec2 delta{0};
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

}  // namespace Rz
