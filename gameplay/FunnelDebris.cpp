/*
 * Carries a broken piece round the funnel and then throws it. Catch attaches the component, Start
 * records where the piece is relative to the funnel's foot, and Update places it from its age
 * alone until Release returns it to physics. The foot and scale are read anew on each update, so
 * the orbit follows a moving, growing tornado.
 */
#include "gameplay/FunnelDebris.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Time.h"

FunnelDebris& FunnelDebris::Catch(Rz::GameObject& chunk, Rz::GameObject& tornadoVisual) {
    auto* d = chunk.GetComponent<FunnelDebris>();
    if (!d) d = chunk.AddComponent<FunnelDebris>();
    d->funnel = &tornadoVisual;
    return *d;
}

void FunnelDebris::Start() {
    auto* f = funnel.Get();
    if (!f) {
        SetEnabled(false);
        return;
    }
    const Rz::Vec3 foot = f->GetTransform().Position();
    const Rz::Vec3 p = GetTransform().Position();
    // Angle, radius and height about the foot are the form PositionAt uses, so at t = 0 it gives
    // back the piece's own position and there is no jump.
    angle0_ = std::atan2(p.z - foot.z, p.x - foot.x);
    radius0_ = std::hypot(p.x - foot.x, p.z - foot.z);
    height0_ = p.y - foot.y;
    rotation0_ = GetTransform().Rotation();
    // A tumble axis of its own, without drawing on the game's random sequence (which the
    // level's draws use, windowed or not).
    spinAxis_ = Rz::Math::Normalized(
        Rz::Vec3{std::cos(angle0_ * 3 + height0_), 0.7f, std::sin(angle0_ * 5 - height0_)});
    carried_ = true;
    // Kinematic while carried, so that physics does not work against the positions set in Update.
    GameplayPorts::Get().SetKinematic(GetGameObject(), true);
}

Rz::Vec3 FunnelDebris::PositionAt(float t, Rz::Vec3 foot, float scale) const {
    const float height = height0_ + riseSpeed * scale * t;
    // With the default values, scale 2 and height 10 give 8 + 3.5 = 11.5. A piece below the foot
    // gets no flare.
    const float wall = radius * scale + flare * std::max(0.f, height);
    // Out to the wall over the first quarter second, then along it.
    const float k = std::clamp(t / 0.25f, 0.f, 1.f);
    // k * (2 - k) starts fast and slows down: at half the time the piece has covered 75% of the
    // way to the wall.
    const float r = radius0_ + (wall - radius0_) * k * (2 - k);
    const float a = angle0_ + turnSpeed * Rz::Math::Deg2Rad * t;
    return {foot.x + std::cos(a) * r, foot.y + height, foot.z + std::sin(a) * r};
}

void FunnelDebris::Update() {
    if (!carried_) return;
    auto* f = funnel.Get();
    if (!f) {
        // The funnel is gone, so the piece is handed back to physics where it is, without a throw.
        carried_ = false;
        GameplayPorts::Get().SetKinematic(GetGameObject(), false);
        return;
    }
    age_ += Rz::Time::DeltaTime();
    const Rz::Vec3 foot = f->GetTransform().Position();
    const float scale = f->GetTransform().LocalScale().y;
    if (age_ >= orbitTime) {
        Release(foot, scale);
        return;
    }
    GetTransform().SetPosition(PositionAt(age_, foot, scale));
    GetTransform().SetRotation(rotation0_ * Rz::Math::AngleAxis(tumble * age_, spinAxis_));
}

void FunnelDebris::Release(Rz::Vec3 foot, float scale) {
    carried_ = false;
    // Placed for `orbitTime` rather than the actual age, so a long frame does not carry the piece
    // past its release point.
    GetTransform().SetPosition(PositionAt(orbitTime, foot, scale));
    // The speed along the orbit at the moment of release, so the piece flies on from there.
    const float dt = 1.f / 60.f;
    const Rz::Vec3 velocity =
        (PositionAt(orbitTime, foot, scale) - PositionAt(orbitTime - dt, foot, scale)) / dt;
    auto& ports = GameplayPorts::Get();
    // The body has to leave the kinematic state first, because a kinematic body does not respond
    // to forces.
    ports.SetKinematic(GetGameObject(), false);
    ports.AddForce(GetGameObject(), velocity, ForceKind::VelocityChange);
    SetEnabled(false);
}
