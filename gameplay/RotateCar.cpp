/*
 * At 60 frames a second the default 2 degrees gives a full turn in three seconds.
 */
#include "gameplay/RotateCar.h"

#include "platform/engine/GameObject.h"

void RotateCar::Update() {
    GetTransform().Rotate(Rz::Math::Up, rotateSpeed, Rz::Space::Self);
}
