/*
 * Turns its object by a fixed step per update, so the speed follows the frame rate: a step of 2 at
 * 60 frames a second makes 120 a second.
 */
#include "gameplay/rotate.h"

#include "platform/engine/GameObject.h"

void rotate::Update() {
    GetTransform().Rotate(Rz::Math::Forward, rotationSpeed, Rz::Space::Self);
}
