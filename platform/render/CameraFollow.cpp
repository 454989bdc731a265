/*
 * Eases its object towards an offset from the target in LateUpdate, then turns it to look at the
 * target. Snap uses the same Desired spot without easing.
 */
#include "platform/render/CameraFollow.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Rz {

Vec3 CameraFollow::Desired() const {
    const Transform& t = *target;
    Vec3 o = offset;
    if (followYaw) {
        Vec3 f = t.Forward();
        float yaw = std::atan2(f.x, f.z) * Math::Rad2Deg;
        o = Math::AngleAxis(yaw, Math::Up) * o;
    }
    return t.Position() + o;
}

void CameraFollow::Snap() {
    if (!target) return;
    Transform& self = GetTransform();
    self.SetPosition(Desired());
    self.LookAt(target->Position() + lookOffset);
}

void CameraFollow::LateUpdate() {
    if (!target) return;
    float dt = Time::DeltaTime();
    Transform& self = GetTransform();
    Vec3 desired = Desired();
    // The exponential makes the easing independent of frame rate. A step of 0.1 s with smoothTime
    // 0.3 covers 1 - e^-1, about 63% of the gap.
    float k = smoothTime > 1e-4f ? 1.f - std::exp(-dt * 3.f / smoothTime) : 1.f;
    Vec3 p = self.Position() + (desired - self.Position()) * k;
    if (Math::IsFinite(p)) self.SetPosition(p);
    Vec3 look = target->Position() + lookOffset;
    if (Math::Distance(look, self.Position()) > 1e-4f) self.LookAt(look);
}

}  // namespace Rz
