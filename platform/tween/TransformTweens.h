#pragma once
// Tween shortcuts for a transform: scale, move (world, local, one axis), rotate (world,
// local; the shorter way round) and shakes. Each tween's target is the transform, so it ends
// quietly with its object. Angles are Euler degrees.

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

namespace Rz::Tw {

// Fast: the shorter way round to the end rotation. FastBeyond360: each Euler angle moves from
// its current value to the given one as numbers (a wheel told to go to 720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };

Tween DOScale(Transform& t, Vec3 end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOMove(Transform& t, Vec3 end, float duration);
Tween DOMoveY(Transform& t, float endY, float duration);
Tween DOLocalMove(Transform& t, Vec3 end, float duration);
Tween DOLocalMoveX(Transform& t, float endX, float duration);
Tween DOLocalMoveY(Transform& t, float endY, float duration);
Tween DORotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vec3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);

// Shakes the local rotation by up to `strength` degrees per axis, `vibrato` times a second,
// each new direction up to `randomness` degrees (0..180) away from the last; with `fadeOut`
// the shake dies down to nothing. The shake is added to whatever else turns the transform,
// so shakes may overlap and the rotation is as before once they end.
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
// The same for the local position, `strength` in units.
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

}  // namespace Rz::Tw
