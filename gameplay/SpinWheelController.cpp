/*
 * Turns the wheel in each frame, first at full speed and then slowing evenly, and calls rewardSlot
 * on the panel once when it stops.
 */
#include "gameplay/SpinWheel.h"

#include "platform/engine/Time.h"

void SpinWheelController::SpinWheel(bool isUp) {
    spinDirectionUp = isUp;
    currentSpinSpeed = initialSpinSpeed;
    currentSpinTime = 0;
    isSpinning = true;
}

void SpinWheelController::Update() {
    if (!isSpinning) return;
    const float dt = Rz::Time::DeltaTime();
    currentSpinTime += dt;
    // With the defaults, 500 losing 50 per second needs 10 s after the first 2 s, so the stop
    // comes at about 12 s.
    if (currentSpinTime > spinDuration) {
        currentSpinSpeed -= decelerationRate * dt;
        if (currentSpinSpeed <= 0) {
            currentSpinSpeed = 0;
            isSpinning = false;
            if (auto* wheel = SpinManager.Get()) wheel->rewardSlot();
            return;
        }
    }
    const float turn = currentSpinSpeed * dt * (spinDirectionUp ? 1.f : -1.f);
    GetTransform().Rotate(Rz::Vec3(0, 0, 1), turn);
}
