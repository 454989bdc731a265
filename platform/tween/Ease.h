#pragma once
// Easing curves: how a tween's progress (0..1 of its time) maps onto its value (0..1, some
// curves overshoot). `Default` is the curve a tween gets when none is set (out-quad); a
// sequence starts out linear so its steps keep their own curves.

namespace Rz {

enum class Ease {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutSine,
};

// The curve's value at `t` (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace Rz
