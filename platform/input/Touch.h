#pragma once
// One finger on the screen (or the mouse, as finger -1, while its left button is held).
// Positions are in screen pixels with the origin at the bottom left.

#include "platform/engine/Math.h"

namespace Rz {

enum class TouchPhase { Began = 0, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Rz
