#pragma once
// Game pads in the common layout: four face buttons (A bottom, B right, X left, Y top), Back,
// Guide and Start, the stick clicks, the shoulder buttons and the d-pad; two sticks and two
// analogue triggers. Stick axes run -1..1 with +x right and +y up (pushed away from the
// player); triggers run 0 (released) ..1 (fully pulled).

namespace Rz {

enum class PadButton {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Sticks rest a little off centre and triggers a little pulled: below these a read is 0, and
// above them the value is rescaled so it still reaches 1 at the end of the travel.
inline constexpr float kPadStickDeadZone = 0.2f;
inline constexpr float kPadTriggerDeadZone = 0.1f;

}  // namespace Rz
