/*
 * Places the rig behind the followed object's level heading and turns it towards a point above
 * that object. LateUpdate and Snap both go through Place, where a blend of 1 jumps and a smaller
 * one eases. With nothing to follow, the rig stays where it is.
 */
#include "platform/packages/CarCameraRig.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"

namespace Rz {

void CarCameraRig::Awake() {
    Transform& t = GetTransform();
    if (t.ChildCount() > 0) return;
    GameObject& pivot = GameObject::Create("Pivot");
    pivot.GetTransform().SetParent(&t, false);
    GameObject& camera = GameObject::Create("Camera");
    camera.GetTransform().SetParent(&pivot.GetTransform(), false);
}

// Null when the first child has no child of its own; Awake adds nothing to a rig that already has
// children.
Transform* CarCameraRig::CameraTransform() const {
    Transform& t = GetTransform();
    if (t.ChildCount() == 0) return nullptr;
    Transform* pivot = t.GetChild(0);
    return pivot->ChildCount() > 0 ? pivot->GetChild(0) : nullptr;
}

Transform* CarCameraRig::FollowedTransform() const {
    if (Transform* t = target.Get()) return t;
    if (CarController* car = VehicleRegistry::PlayerVehicle()) return &car->GetTransform();
    return nullptr;
}

void CarCameraRig::Snap() {
    Place(1);
}

void CarCameraRig::LateUpdate() {
    const float dt = Time::DeltaTime();
    // The exponential makes the easing independent of frame rate: at 5/s a 0.02 s frame closes
    // about 9.5% of the gap, the same as two 0.01 s frames.
    Place(placed_ ? 1 - std::exp(-followSpeed * dt) : 1.f);
}

void CarCameraRig::Place(float blend) {
    Transform* followed = FollowedTransform();
    if (!followed) return;
    Vec3 forward = followed->Forward();
    forward.y = 0;
    // A car pointing straight up or down has no level heading, and normalising a near-zero vector
    // would give unusable numbers.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Math::Forward;
    const Vec3 focus = followed->Position() + Vec3(0, lookHeight, 0);
    const Vec3 wanted = followed->Position() - forward * distance + Vec3(0, height, 0);
    Transform& t = GetTransform();
    const Vec3 p = blend >= 1 ? wanted : Math::Lerp(t.Position(), wanted, blend);
    const Vec3 look = focus - p;
    const Quat q =
        glm::length(look) > 1e-4f ? Math::LookRotation(glm::normalize(look)) : t.Rotation();
    const float turn = blend >= 1 ? 1.f : 1 - std::exp(-rotationSpeed * Time::DeltaTime());
    t.SetPositionAndRotation(p, glm::slerp(t.Rotation(), q, Math::Clamp01(turn)));
    // Set only after a real placement, so the first object found is jumped to even if it appears
    // late.
    placed_ = true;
}

}  // namespace Rz
