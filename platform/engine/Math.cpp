/*
 * Converts hex text to colours and degree angles or directions to quaternions, and moves values in
 * capped steps. EulerAngles takes apart what Euler composes, so the multiplication order in one
 * fixes the formulas in the other. Directions need not have unit length, as they are normalised on
 * the way.
 */
#include "platform/engine/Math.h"

#include <cstdlib>
#include <cstring>

namespace Rz {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return {};
    char* end = nullptr;
    unsigned long v = std::strtoul(hex + 1, &end, 16);
    if (*end != '\0') return {};
    // Six digits lack alpha: #ff8000 becomes 0xff8000ff, opaque.
    if (n == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

namespace Math {

Quat Euler(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3{1, 0, 0});
    Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3{0, 1, 0});
    Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Noise just below a full turn snaps to 0: -0.0001 becomes 359.9999, then 0.
    if (a >= 359.9995f) a = 0.f;
    return a;
}

Vec3 EulerAngles(Quat q) {
    // Inverse of qy * qx * qz: the rotation matrix R = Ry Rx Rz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Column-major: m[col][row].
    float r12 = m[2][1];  // row 1, col 2
    // This entry of Ry Rx Rz is -sin x; the clamp keeps rounding from pushing asin out of its
    // range.
    float sx = -r12;
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or 270 degrees, y and z turn about one axis, so z is fixed at 0 and y takes
        // the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    return glm::rotation(Normalized(from), Normalized(to));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return Quat{1, 0, 0, 0};
    Vec3 r = glm::cross(up, f);
    // With `up` parallel to `forward` the cross product vanishes, so the x axis stands in for
    // `up`.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{1, 0, 0}, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::quat_cast(m);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float l = glm::length(d);
    if (l <= maxDelta || l < 1e-9f) return target;
    return current + d / l * maxDelta;
}

int RoundToEven(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace Math
}  // namespace Rz
