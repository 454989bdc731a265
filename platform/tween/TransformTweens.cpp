/*
 * Builds transform tweens out of Tw::To by supplying a getter and a setter for one property. Plain
 * moves, scales and turns set the value outright. Shakes instead prepare a list of random offsets,
 * then tween a number from 0 to 1 that walks along the list, adding each offset relative to the
 * one before. The transform is captured by reference and also passed as the tween's target.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/tween/Tw.h"

namespace Rz::Tw {

namespace {

Ref<Object> TargetOf(Transform& t) {
    return Ref<Object>(static_cast<Object*>(&t));
}

// The offsets a shake passes through: `count` points, the last one zero.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    // Half a second at vibrato 10 gives 5 points. The minimum of 2 leaves room for one real offset
    // before the closing zero and keeps the fade's divisor at 1 or more.
    const int count = std::max(2, static_cast<int>(std::lround(duration * std::max(1, vibrato))));
    randomness = std::clamp(randomness, 0.f, 180.f);
    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(count));
    Vec3 dir = Math::Normalized(Random::InsideUnitSphere());
    // A normalised vector this short means the random pick gave no usable direction, so a fixed
    // one stands in.
    if (Math::Length(dir) < 0.5f) dir = Math::Right;
    for (int i = 0; i < count - 1; ++i) {
        // Turn away from the last direction (mostly reversing it) by up to `randomness`.
        Vec3 axis = Math::Normalized(glm::cross(dir, Random::InsideUnitSphere() + Vec3(1e-3f)));
        if (Math::Length(axis) < 0.5f) axis = Math::Up;
        // With randomness 90 the turn lies between 90 and 180 degrees; with 0 it is exactly 180,
        // so the shake goes back and forth along one line.
        const float turn = 180.f - Random::Range(0.f, randomness);
        dir = Math::AngleAxis(turn, axis) * dir;
        // For 5 points the strengths are 1, 0.75, 0.5 and 0.25 before the final zero, each then
        // scaled by a random 0.6 to 1.
        const float fade = fadeOut ? 1.f - static_cast<float>(i) / (count - 1) : 1.f;
        points.push_back(dir * strength * fade * Random::Range(0.6f, 1.f));
    }
    points.push_back(Vec3(0));
    return points;
}

Vec3 PointAt(const std::vector<Vec3>& points, float e) {
    // From rest to the first point, then point to point.
    const float pos = std::clamp(e, 0.f, 1.f) * static_cast<float>(points.size());
    // With 5 points, 0.5 gives position 2.5, halfway from the second point to the third. At 1 the
    // position is 5, so the index is held at 4 and the remainder of 1 lands exactly on the last
    // point.
    const int i = std::min(static_cast<int>(pos), static_cast<int>(points.size()) - 1);
    const Vec3 from = i == 0 ? Vec3(0) : points[static_cast<size_t>(i - 1)];
    return from + (points[static_cast<size_t>(i)] - from) * (pos - static_cast<float>(i));
}

// What one shake keeps between updates: its path and the offset it has currently put on the
// transform. It is held by shared pointer because the setter is copied into the tween, and copies
// must agree on what was applied.
struct ShakeState {
    std::vector<Vec3> points;
    Vec3 applied{0};
};

}  // namespace

Tween DOScale(Transform& t, Vec3 end, float duration) {
    return To([&t] { return t.LocalScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, end, duration,
              TargetOf(t));
}

Tween DOScale(Transform& t, float end, float duration) {
    return DOScale(t, Vec3(end), duration);
}

Tween DOMove(Transform& t, Vec3 end, float duration) {
    return To([&t] { return t.Position(); }, [&t](Vec3 v) { t.SetPosition(v); }, end, duration,
              TargetOf(t));
}

Tween DOMoveY(Transform& t, float endY, float duration) {
    return To([&t] { return t.Position().y; },
              [&t](float y) {
                  // The position is read again on each update, so x and z keep whatever other code
                  // or another one-axis tween gave them.
                  Vec3 p = t.Position();
                  p.y = y;
                  t.SetPosition(p);
              },
              endY, duration, TargetOf(t));
}

Tween DOLocalMove(Transform& t, Vec3 end, float duration) {
    return To([&t] { return t.LocalPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, end,
              duration, TargetOf(t));
}

Tween DOLocalMoveX(Transform& t, float endX, float duration) {
    return To([&t] { return t.LocalPosition().x; },
              [&t](float x) {
                  Vec3 p = t.LocalPosition();
                  p.x = x;
                  t.SetLocalPosition(p);
              },
              endX, duration, TargetOf(t));
}

Tween DOLocalMoveY(Transform& t, float endY, float duration) {
    return To([&t] { return t.LocalPosition().y; },
              [&t](float y) {
                  Vec3 p = t.LocalPosition();
                  p.y = y;
                  t.SetLocalPosition(p);
              },
              endY, duration, TargetOf(t));
}

Tween DORotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    // Interpolating the angles as plain numbers keeps full turns. The quaternion route below
    // cannot, since 720 degrees is the same rotation as 0 and would produce no spin.
    if (mode == RotateMode::FastBeyond360)
        return To([&t] { return t.EulerAngles(); }, [&t](Vec3 e) { t.SetEulerAngles(e); }, endEuler,
                  duration, TargetOf(t));
    return To([&t] { return t.Rotation(); }, [&t](Quat q) { t.SetRotation(q); },
              Math::Euler(endEuler), duration, TargetOf(t));
}

Tween DOLocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return To([&t] { return t.LocalEulerAngles(); }, [&t](Vec3 e) { t.SetLocalEulerAngles(e); },
                  endEuler, duration, TargetOf(t));
    return To([&t] { return t.LocalRotation(); }, [&t](Quat q) { t.SetLocalRotation(q); },
              Math::Euler(endEuler), duration, TargetOf(t));
}

Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    auto state = std::make_shared<ShakeState>();
    state->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    // The tweened value is bare progress. Linear easing replaces the default out-quad, which would
    // rush through the first points and linger on the last.
    return To([] { return 0.f; },
              [&t, state](float e) {
                  const Vec3 next = PointAt(state->points, e);
                  // Take off the last offset and put on the new one, leaving other turns alone.
                  const Quat undo = glm::inverse(Math::Euler(state->applied));
                  // The undo sits directly to the right of the current rotation, where the last
                  // offset was multiplied in, so the two cancel before the next goes on.
                  // Quaternion products do not commute, so this order matters.
                  t.SetLocalRotation(t.LocalRotation() * undo * Math::Euler(next));
                  state->applied = next;
              },
              1.f, duration, TargetOf(t))
        .SetEase(Ease::Linear);
}

Tween DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    auto state = std::make_shared<ShakeState>();
    state->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    return To([] { return 0.f; },
              [&t, state](float e) {
                  const Vec3 next = PointAt(state->points, e);
                  // Only this shake's own share is swapped, so a move made by something else since
                  // the last update survives. The last point is zero, which leaves no offset at
                  // the end.
                  t.SetLocalPosition(t.LocalPosition() - state->applied + next);
                  state->applied = next;
              },
              1.f, duration, TargetOf(t))
        .SetEase(Ease::Linear);
}

}  // namespace Rz::Tw
