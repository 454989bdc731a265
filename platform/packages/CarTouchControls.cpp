/*
 * Each frame the touches become five held flags, the flags tint the buttons, and the player's car
 * receives them as throttle, brake, steer and boost. Update runs that chain; driving_ remembers
 * whether something was held the frame before.
 */
#include "platform/packages/CarTouchControls.h"

#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Rz {

namespace {
bool Under(const Ref<GameObject>& button, Vec2 point) {
    if (!button || !button->ActiveInHierarchy()) return false;
    auto* rt = button->GetComponent<RectTransform>();
    return rt && rt->ScreenRect().Contains(point);
}
}  // namespace

CarTouchControls::Held CarTouchControls::Read() const {
    Held h;
    for (const Touch& t : Input::Touches()) {
        // A finger that lifts this frame is still in the list; skipping it releases its button at
        // once.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        h.left |= Under(leftArrow, t.position);
        h.right |= Under(rightArrow, t.position);
        h.brake |= Under(brakePedal, t.position);
        h.gas |= Under(gasPedal, t.position);
        h.boost |= Under(boostButton, t.position);
    }
    return h;
}

void CarTouchControls::Apply(const Held& held, CarController& car) {
    // Gas wins the throttle: brake alone gives -1, gas alone 1, and both together 1 with
    // SetBrake(1). Left and right together cancel to a steer of 0.
    car.SetThrottle((held.gas ? 1.f : 0.f) - (held.brake && !held.gas ? 1.f : 0.f));
    car.SetBrake(held.gas && held.brake ? 1.f : 0.f);
    car.SetSteer((held.right ? 1.f : 0.f) - (held.left ? 1.f : 0.f));
    car.useNOS = held.boost;
}

void CarTouchControls::Tint(GameObject* button, bool pressed) const {
    if (auto* image = button ? button->GetComponent<Image>() : nullptr)
        image->color = pressed ? pressedColor : idleColor;
}

void CarTouchControls::Update() {
    held_ = Read();
    Tint(leftArrow.Get(), held_.left);
    Tint(rightArrow.Get(), held_.right);
    Tint(brakePedal.Get(), held_.brake);
    Tint(gasPedal.Get(), held_.gas);
    Tint(boostButton.Get(), held_.boost);
    CarController* car = VehicleRegistry::PlayerVehicle();
    const bool any = held_.Any();
    // The frame after the last release has any false but driving_ true, so Apply runs once with
    // zeros.
    if (car && car->canControl && (any || driving_)) Apply(held_, *car);
    driving_ = any;
}

}  // namespace Rz
