#pragma once
// Steers the player's tornado: the left stick picks the direction of travel (relative to the
// tornado's heading, always at full speed), the right stick turns it, and it sticks to the
// ground with a constant fall when airborne.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class RampageModeHandler;

class RerizorController : public Rz::Behaviour {
    RZ_COMPONENT(RerizorController)
    Rz::Ref<Rz::GameObject> joystick;
    Rz::Ref<Rz::GameObject> rotationJoystick;
    float moveSpeed = 40;
    float rotationSpeed = 100;
    float distance = 100;
    float gravity = 9.8f;
    bool isLeftJoystickClicked = false;
    Rz::Ref<RampageModeHandler> rampageModeHandler;
    int senstivityMultipliyer = 1;

    void Start() override;
    void Update() override;
    void LoadSenstivity();
    void ApplyGravity();
    // One step with the given stick values (the frame step reads the sticks and the keys).
    void Steer(Rz::Vec2 move, float turn, float dt);

    template <class V>
    void Fields(V& v) {
        v("joystick", joystick);
        v("rotationJoystick", rotationJoystick);
        v("moveSpeed", moveSpeed);
        v("rotationSpeed", rotationSpeed);
        v("distance", distance);
        v("gravity", gravity);
    }
};
