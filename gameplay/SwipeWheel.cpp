/*
 * Turns two kinds of swipe into a spin. Both set the controller going only if it is at rest, but
 * call StartSpin on the panel either way. SwipeWheel also turns its own transform, at a speed
 * taken from the length of the drag.
 */
#include "gameplay/SpinWheel.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

void SwipeWheel::Start() {
    if (auto* rect = GetComponent<Rz::RectTransform>()) wheelCenter = rect->ScreenRect().Center();
}

void SwipeWheel::OnPointerDown(const Rz::PointerEvent& e) {
    startTouchPosition = e.position;
}

void SwipeWheel::OnPointerUp(const Rz::PointerEvent& e) {
    endTouchPosition = e.position;
    currentSpinSpeed = glm::length(endTouchPosition - startTouchPosition) * spinSpeedMultiplier;
    const Rz::Vec2 a = startTouchPosition - wheelCenter, b = endTouchPosition - wheelCenter;
    // The sign of the cross product tells the turn about the centre: from (1, 0) to (0, 1) it is
    // 1, counter-clockwise with y up, so the controller turns positively.
    const bool clockwise = a.x * b.y - a.y * b.x < 0;
    Rz::Log::Debug(clockwise ? "clockwise" : "counter clockwise");
    auto* controller = spinWheelController.Get();
    if (controller && !controller->isSpinning) controller->SpinWheel(!clockwise);
    if (auto* wheel = WheelManager.Get()) wheel->StartSpin();
    isSpinning = true;
}

void SwipeWheel::Update() {
    if (!isSpinning) return;
    GetTransform().Rotate(Rz::Vec3(0, 0, 1), currentSpinSpeed * Rz::Time::DeltaTime());
    currentSpinSpeed *= decelerationRate;
    // Multiplying alone would approach zero without a clear end; from 100 at 0.95 a frame, this
    // limit is passed after 135 frames.
    if (currentSpinSpeed < 0.1f) {
        currentSpinSpeed = 0;
        isSpinning = false;
    }
}

void SwipeWheel::ResetRotation() {
    GetTransform().SetLocalRotation(Rz::Quat{1, 0, 0, 0});
    currentSpinSpeed = 0;
    isSpinning = false;
}

void SwipeDetection::Update() {
    if (Rz::Input::TouchCount() == 0) return;
    const Rz::Touch touch = Rz::Input::GetTouch(0);
    if (touch.phase == Rz::TouchPhase::Began) {
        startTouchPosition = touch.position;
        isSwiping = true;
    } else if (touch.phase == Rz::TouchPhase::Ended && isSwiping) {
        endTouchPosition = touch.position;
        isSwiping = false;
        Swiped(startTouchPosition, endTouchPosition);
    }
}

void SwipeDetection::Swiped(Rz::Vec2 start, Rz::Vec2 end) {
    const float travel = end.y - start.y;
    // Sideways movement is not counted: from (0, 0), a swipe to (300, 80) does nothing, one to
    // (300, 120) spins positively.
    if (std::abs(travel) <= kMinTravel) return;
    auto* controller = spinWheelController.Get();
    if (controller && !controller->isSpinning) controller->SpinWheel(travel > 0);
    if (auto* wheel = WheelManager.Get()) wheel->StartSpin();
}
