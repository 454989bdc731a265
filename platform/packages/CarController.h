#pragma once
// The player's (or a computer driver's) car: a ray-cast vehicle on the object's Rigidbody, with
// four wheels, arcade tuning and a boost. Inputs are plain values set by code each frame (the
// on-screen pedals, arrows and keys are wired by their owners); nothing here reads a device.
// With `canControl` off the inputs are ignored and the car rolls to a stop.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

namespace Rz {

class AudioSource;
class Rigidbody;

class CarController : public Behaviour {
    RZ_COMPONENT(CarController)
    CarController();
    ~CarController() override;

    bool useNOS = false;     // boost: stronger engine and a higher top speed
    bool canControl = true;  // inputs are applied
    // The player's car: it registers itself as the player vehicle (and takes control) whenever
    // it becomes active, so the one car a level switches on is the one the player drives.
    bool playerVehicle = false;

    // -1..1: forward throttle, or reverse once the car is (nearly) stopped.
    void SetThrottle(float value);
    // 0..1.
    void SetBrake(float value);
    // -1..1: negative turns left, positive right.
    void SetSteer(float value);
    float Throttle() const { return throttle_; }
    // Pedals and arrows authored on buttons drive through these.
    static void Methods(MethodTable<CarController>& m) {
        m("SetThrottle", &CarController::SetThrottle);
        m("SetBrake", &CarController::SetBrake);
        m("SetSteer", &CarController::SetSteer);
    }
    float Brake() const { return brake_; }
    float Steer() const { return steer_; }

    // The ground's hold on the car (1 on a road, less in mud): scales the engine and the top
    // speed, and the car sheds speed above the lowered top.
    void SetSurfaceFactor(float factor) { surface_ = factor > 0.05f ? factor : 0.05f; }
    float SurfaceFactor() const { return surface_; }

    // The player's car sounds its engine ("Engine" clip), its pitch rising with the speed;
    // off silences it at once.
    void SetEngineAudio(bool on);
    bool EngineAudio() const { return engineAudio_; }
    // The engine sound's pitch for a forward speed and throttle.
    float EnginePitch(float speed, float throttle) const;
    AudioSource* EngineSound() const { return engineSound_.Get(); }

    // Speed along the car's forward axis, metres per second (negative when reversing).
    float ForwardSpeed() const;
    float SpeedKmh() const { return ForwardSpeed() * 3.6f; }
    // Wheels touching the ground at the last physics step.
    int WheelsOnGround() const { return wheelsOnGround_; }
    Rigidbody* Body() const;

    // Tuning.
    float maxSpeed = 30;           // m/s
    float nosMaxSpeed = 42;        // m/s with the boost on
    float acceleration = 9;        // m/s^2 at full throttle
    float nosMultiplier = 1.8f;    // engine strength with the boost
    float reverseSpeed = 8;        // m/s
    float brakeDeceleration = 14;  // m/s^2 at full brake
    float rollingDeceleration = 0.6f;
    float maxSteerAngle = 32;  // degrees
    float steerSpeed = 4;      // full steering swings per second
    float wheelRadius = 0.35f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 40;
    float frictionSlip = 3;
    float rollInfluence = 0.1f;
    float trackHalfWidth = 0.85f;
    float frontAxle = 1.3f;
    float rearAxle = -1.3f;
    float wheelHeight = 0.5f;  // height of the suspension mounts above the object's origin

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    // What the keyboard and the game pads ask of a car: W/S or up/down drive, A/D or
    // left/right steer, space brakes; on a pad the left stick or the d-pad steers, the right
    // trigger or A drives, the left trigger or B brakes and, once stopped, reverses (both held
    // brake, as the pedals do), X or the right shoulder boosts. A key wins over the pad.
    struct DeviceInput {
        float throttle = 0, steer = 0, brake = 0;
        bool boost = false;
    };
    static DeviceInput ReadDevices();
    // The registered player car follows the devices while one of them is held (and once more
    // to let go), so the on-screen pedals and scripted inputs keep working otherwise.
    void ApplyDevices();

    template <class V>
    void Fields(V& v) {
        v("useNOS", useNOS);
        v("canControl", canControl);
        v("playerVehicle", playerVehicle);
        v("maxSpeed", maxSpeed);
        v("nosMaxSpeed", nosMaxSpeed);
        v("acceleration", acceleration);
        v("nosMultiplier", nosMultiplier);
        v("reverseSpeed", reverseSpeed);
        v("brakeDeceleration", brakeDeceleration);
        v("rollingDeceleration", rollingDeceleration);
        v("maxSteerAngle", maxSteerAngle);
        v("steerSpeed", steerSpeed);
        v("wheelRadius", wheelRadius);
        v("suspensionRestLength", suspensionRestLength);
        v("suspensionStiffness", suspensionStiffness);
        v("frictionSlip", frictionSlip);
        v("rollInfluence", rollInfluence);
        v("trackHalfWidth", trackHalfWidth);
        v("frontAxle", frontAxle);
        v("rearAxle", rearAxle);
        v("wheelHeight", wheelHeight);
        v("engineAudio", engineAudio_);
    }

  private:
    bool EnsureVehicle();
    void DropVehicle();

    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float steerNow_ = 0;  // eased towards steer_
    float surface_ = 1;
    bool engineAudio_ = true;
    Ref<AudioSource> engineSound_;
    bool devicesDriving_ = false;
    bool devicesBoosting_ = false;
    int wheelsOnGround_ = 0;
    btRigidBody* chassis_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace Rz
