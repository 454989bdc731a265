#pragma once
// The on-screen driving controls of the player's car: two steering arrows (bottom left), the
// brake and gas pedals and the boost button (bottom right). Every finger counts on its own,
// so steering and accelerating at once works; the mouse counts as one finger. A held pedal
// drives the registered player vehicle; the brake pedal brakes and, once the car has stopped,
// reverses. Like the keyboard, the controls take over only while one of them is held (and once
// more to let go), so scripted inputs keep working when nobody touches them.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {

class CarController;

class CarTouchControls : public Behaviour {
    RZ_COMPONENT(CarTouchControls)
    Ref<GameObject> leftArrow, rightArrow, brakePedal, gasPedal, boostButton;
    Color idleColor{1, 1, 1, 0.45f};
    Color pressedColor{1, 1, 1, 0.85f};

    void Update() override;

    struct Held {
        bool left = false, right = false, brake = false, gas = false, boost = false;
        bool Any() const { return left || right || brake || gas || boost; }
    };
    // What the fingers hold this frame.
    Held Read() const;
    // Drives `car` from `held`.
    static void Apply(const Held& held, CarController& car);
    const Held& Current() const { return held_; }

    template <class V>
    void Fields(V& v) {
        v("leftArrow", leftArrow);
        v("rightArrow", rightArrow);
        v("brakePedal", brakePedal);
        v("gasPedal", gasPedal);
        v("boostButton", boostButton);
        v("idleColor", idleColor);
        v("pressedColor", pressedColor);
    }

  private:
    void Tint(GameObject* button, bool pressed) const;
    Held held_;
    bool driving_ = false;
};

}  // namespace Rz
