#pragma once
// Vector, quaternion and colour types of the engine, with the few conversions the game needs.
// Angles given to and taken from the game are in degrees; Euler angles read back in 0..360.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace Rz {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // "#rrggbb" or "#rrggbbaa"; anything else gives opaque white.
    static Color FromHex(const char* hex);
    bool operator==(const Color&) const = default;
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
inline const Vec3 Right{1, 0, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual engine order).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees in 0..360 that give back `q` through Euler().
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation that turns `from` onto `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
Quat LookRotation(Vec3 forward, Vec3 up = Up);

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float Length(Vec3 v) {
    return glm::length(v);
}
inline float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
inline Vec3 Normalized(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3{0};
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Rounds halves to the even neighbour, as the game's percentage and slider texts expect.
int RoundToEven(double v);

}  // namespace Math
}  // namespace Rz
