/*
 * Each frame Update merges the on-screen sticks with the keyboard and passes the result to Steer.
 * Steer handles the tutorial's reactions, turns the tornado, moves it along its new heading and
 * ends with ApplyGravity. Input, movement and ground checks all go through GameplayPorts.
 */
#include "gameplay/RerizorController.h"

#include "gameplay/GameplayPorts.h"
#include "gameplay/RampageModeHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

void RerizorController::Start() {
    // The sticks live in the mode's display, a separate prefab: found by name when not wired.
    if (!joystick) joystick = Rz::GameObject::Find("MoveStick");
    if (!rotationJoystick) rotationJoystick = Rz::GameObject::Find("TurnStick");
    if (auto* handler = Rz::GameObject::FindWithTag("RampageHandler"))
        rampageModeHandler = handler->GetComponent<RampageModeHandler>();
}

void RerizorController::LoadSenstivity() {
    int stored = GameplayPorts::Get().RerizorSenstivity();
    // Zero, negative or unset values count as 1, so turning can never be switched off or reversed
    // by the setting.
    senstivityMultipliyer = stored > 1 ? stored : 1;
}

void RerizorController::Update() {
    auto& ports = GameplayPorts::Get();
    Rz::Vec2 move = ports.StickAxes(joystick.Get());
    float turn = ports.StickAxes(rotationJoystick.Get()).x;
    Rz::Vec3 keys = ports.KeyboardAxes();
    // Stick and keys add up, so the sum is limited per axis: stick 0.8 plus key 1 gives 1.8, which
    // becomes 1.
    move = glm::clamp(move + Rz::Vec2{keys.x, keys.y}, Rz::Vec2{-1}, Rz::Vec2{1});
    turn = Rz::Math::Clamp(turn + keys.z, -1.f, 1.f);
    Steer(move, turn, Rz::Time::DeltaTime());
}

void RerizorController::Steer(Rz::Vec2 move, float turn, float dt) {
    auto& ports = GameplayPorts::Get();
    // Read again on every step, so a changed setting takes effect at once.
    LoadSenstivity();
    float h = move.x, v = move.y;
    if (!ports.IsTutorialDone()) {
        if ((h > 0 || v > 0) && !isLeftJoystickClicked) {
            isLeftJoystickClicked = true;
            Rz::Log::Info("Left Joystick pressed");
            if (auto* tap = ports.TutorialLeftTap()) tap->SetActive(false);
        }
        if ((v < 0 || h > 0 || v > 0) && ports.TutorialInstructionIndex() > 2) {
            if (auto* handler = rampageModeHandler.Get()) handler->ToggleRerizorEffect(true);
        }
    }
    Rz::Vec3 d{h, 0, v};
    // A push of (0.3, 0.4) becomes (0.6, 0.8), the same speed as a full push. The length test
    // keeps a centred stick from dividing by zero.
    d = glm::length(d) > 0.00001f ? glm::normalize(d) : Rz::Vec3{0};
    Rz::Transform& t = GetTransform();
    // With full turn, speed 100, a 0.02 s step and multiplier 3 this is 6 degrees.
    float degrees = turn * rotationSpeed * dt * static_cast<float>(senstivityMultipliyer);
    if (degrees != 0) t.Rotate(Rz::Math::Up, degrees, Rz::Space::Self);
    // Taken after the rotation, so the step already follows the new heading.
    Rz::Vec3 step = t.TransformDirection(d * moveSpeed * dt);
    if (glm::length(step) > 0) ports.Move(GetGameObject(), step);
    ApplyGravity();
}

void RerizorController::ApplyGravity() {
    auto& ports = GameplayPorts::Get();
    Rz::GameObject& self = GetGameObject();
    if (ports.IsGrounded(self)) return;
    Rz::Transform& t = GetTransform();
    Rz::Vec3 hit;
    if (ports.Raycast(t.Position(), {0, -1, 0}, distance, hit)) {
        Rz::Vec3 p = t.Position();
        // Puts the centre half a controller height above the ground found: ground at 2 and height
        // 4 give y = 4.
        t.SetPosition({p.x, hit.y + ports.ControllerHeight(self) * 0.5f, p.z});
    }
    ports.Move(self, Rz::Vec3{0, -gravity * Rz::Time::DeltaTime(), 0});
}
