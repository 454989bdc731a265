#pragma once
// Making tweens: a value of any supported type between a getter and a setter, delayed calls,
// sequences, and killing every tween of a target. Shortcuts for transforms are in
// TransformTweens.h, for UI elements in UiTweens.h.
//
//   Tw::To([this] { return level; }, [this](float v) { level = v; }, 1.f, 0.5f, Ref<Object>(this));

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace Rz::detail {

inline float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec4 LerpValue(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}
inline Color LerpValue(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline int LerpValue(int a, int b, float t) {
    return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
}
// The shorter way round.
inline Quat LerpValue(Quat a, Quat b, float t) {
    return glm::slerp(a, b, t);
}
// Typing: the first part of `b` (by characters, not bytes) replaces the same length of `a`.
std::string LerpValue(const std::string& a, const std::string& b, float t);

inline float CleanDuration(float d) {
    return std::isfinite(d) && d > 0 ? d : 0.f;
}

}  // namespace Rz::detail

namespace Rz::Tw {

// Tweens from the getter's value (read when the tween starts, after its delay) to `end`.
template <class T, class Getter, class Setter>
Tween To(Getter getter, Setter setter, T end, float duration, Ref<Object> target = {}) {
    auto node = std::make_shared<detail::FunctionNode>();
    auto start = std::make_shared<T>();
    node->begin = [getter, start] { *start = static_cast<T>(getter()); };
    node->apply = [setter, start, end](float e) { setter(detail::LerpValue(*start, end, e)); };
    node->duration = detail::CleanDuration(duration);
    node->target = target;
    node->hasTarget = static_cast<bool>(target);
    detail::Launch(node);
    return Tween(node);
}

// Types `text` from nothing, handing the part typed so far to `setter` on every update.
Tween TypeText(std::function<void(const std::string&)> setter, std::string text, float duration,
               Ref<Object> target = {});
// Calls `fn` after `seconds` of game (or real) time; dropped if `target` is destroyed first.
Tween DelayedCall(float seconds, std::function<void()> fn, bool realtime = false,
                  Ref<Object> target = {});
// A new, empty, playing sequence.
Sequence MakeSequence();
// Kills every tween whose target is `target` or one of its components (inside sequences
// too); with `complete`, each
// first jumps to its end. How many were killed.
int Kill(const Object& target, bool complete = false);

}  // namespace Rz::Tw
