/*
 * Drives a four-wheeled car with Bullet's btRaycastVehicle on the object's Rigidbody. The setters
 * only store clamped inputs, and ApplyDevices feeds keyboard and pad values through those same
 * setters. FixedUpdate then turns the inputs into engine, brake and steering values for each wheel
 * and steps the vehicle. EnsureVehicle has to come first in that step, as it builds the vehicle
 * and rebuilds it when the Rigidbody has a different Bullet body. Update deals with the engine
 * sound alone.
 */
#include "platform/packages/CarController.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/packages/VehicleRegistry.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Rz {

namespace {

// Wheel rays through the physics world's own query: they skip the car itself and triggers
// (zone volumes are no road) and honour the layer matrix.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    explicit WheelRaycaster(const GameObject& car) : car_(car) {}

    // Bullet's vehicle only tests the returned pointer for null to learn whether the wheel has
    // ground, so a collider can stand in for a body here.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        PhysicsWorld* world = PhysicsWorld::Find();
        if (!world) return nullptr;
        const Vec3 a(from.x(), from.y(), from.z()), b(to.x(), to.y(), to.z());
        const float length = glm::length(b - a);
        // The direction below is divided by this length, so a ray of no length counts as a miss.
        if (length < 1e-6f) return nullptr;
        int mask = 0;
        const int layer = car_.Layer() & 31;
        // Sets one bit for each layer the car's own layer may collide with, so wheels rest on the
        // same layers the body does.
        for (int l = 0; l < Physics::LayerCount; ++l)
            if (!world->GetIgnoreLayerCollision(layer, l)) mask |= 1 << l;
        RaycastHit hit;
        RaycastOptions options;
        options.ignore = &car_;
        options.hitTriggers = false;
        options.syncTransforms = false;  // the step that follows takes them in
        options.hitFromInside = true;    // a wheel sunk into a kerb still stands on it
        if (!world->Raycast(a, (b - a) / length, length, hit, mask, options)) return nullptr;
        result.m_hitPointInWorld = btVector3(hit.point.x, hit.point.y, hit.point.z);
        result.m_hitNormalInWorld = btVector3(hit.normal.x, hit.normal.y, hit.normal.z);
        // 0 is the ray's start and 1 its end; Bullet derives the spring length from it. With a 0.3
        // m suspension and a 0.35 m wheel the ray is 0.65 m, so a hit at 0.5 m gives 0.77 and a
        // spring 0.15 m long.
        result.m_distFraction = hit.distance / length;
        return hit.collider;
    }

  private:
    const GameObject& car_;
};

// NaN and infinity become 0 rather than a limit, so a bad input releases the control instead of
// reaching the physics.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? Math::Clamp(v, lo, hi) : 0.f;
}

}  // namespace

CarController::CarController() = default;
// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
CarController::~CarController() = default;

void CarController::SetThrottle(float value) {
    throttle_ = Clamp(value, -1, 1);
}

void CarController::SetBrake(float value) {
    brake_ = Clamp(value, 0, 1);
}

void CarController::SetSteer(float value) {
    steer_ = Clamp(value, -1, 1);
}

Rigidbody* CarController::Body() const {
    return GetGameObject().GetComponent<Rigidbody>();
}

// Projects the velocity on the car's forward axis, so sideways sliding does not count as speed.
float CarController::ForwardSpeed() const {
    Rigidbody* rb = Body();
    if (!rb) return 0;
    return glm::dot(rb->Velocity(), GetTransform().Forward());
}

// A Rigidbody already on the object keeps its own mass; 1000 is set just on one added here.
void CarController::Awake() {
    if (!Body()) {
        auto* rb = GetGameObject().AddComponent<Rigidbody>();
        rb->SetMass(1000);
    }
}

void CarController::OnEnable() {
    if (playerVehicle) VehicleRegistry::RegisterPlayerVehicle(*this, true);
    // The sound's child object is made once and found again through engineSound_ when the car is
    // re-enabled.
    if (playerVehicle && !engineSound_) {
        GameObject& holder = GameObject::Create("EngineSound");
        holder.GetTransform().SetParent(&GetTransform(), false);
        auto* source = holder.AddComponent<AudioSource>();
        source->loop = true;
        source->volume = 0.35f;
        source->SetClip(ClipLibrary::Find("Engine"));
        engineSound_ = Ref<AudioSource>(source);
        if (engineAudio_) source->Play();
    }
}

// Switching on while the sound already plays leaves it alone, so the loop does not start over.
void CarController::SetEngineAudio(bool on) {
    engineAudio_ = on;
    if (AudioSource* source = engineSound_.Get()) {
        if (!on)
            source->Stop();
        else if (!source->IsPlaying())
            source->Play();
    }
}

// Runs from 0.7 at rest to 2.1 at top speed with full throttle. At 15 of 30 m/s and full throttle
// it is 0.7 + 0.65 + 0.1 = 1.45. The floor of 1 on the top speed prevents a division by zero.
float CarController::EnginePitch(float speed, float throttle) const {
    const float top = std::max(useNOS ? nosMaxSpeed : maxSpeed, 1.f);
    return 0.7f + 1.3f * std::min(std::abs(speed) / top, 1.f) + 0.1f * std::abs(throttle);
}

void CarController::Update() {
    if (AudioSource* source = engineSound_.Get()) {
        if (!engineAudio_ && source->IsPlaying()) source->Stop();
        source->pitch = EnginePitch(ForwardSpeed(), canControl ? throttle_ : 0.f);
    }
}

void CarController::OnDisable() {
    DropVehicle();
}

// The vehicle goes before the raycaster because it holds a plain pointer to it.
void CarController::DropVehicle() {
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    wheelsOnGround_ = 0;
}

bool CarController::EnsureVehicle() {
    Rigidbody* rb = Body();
    btRigidBody* body = rb ? rb->BulletBody() : nullptr;
    // A kinematic body does not respond to forces, so there is nothing for a vehicle to drive.
    if (!body || rb->IsKinematic()) {
        DropVehicle();
        return false;
    }
    // The tuning fields read below are copied into the vehicle, so changing them later has no
    // effect until the next rebuild.
    if (body == chassis_ && vehicle_) return true;
    DropVehicle();
    chassis_ = body;
    raycaster_ = std::make_unique<WheelRaycaster>(GetGameObject());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    // Bullet's damping is a fraction of critical damping, 2 * sqrt(stiffness). At stiffness 40
    // this gives about 3.8 while compressing and 6.3 while extending.
    tuning.m_suspensionCompression = 0.3f * 2 * std::sqrt(suspensionStiffness);
    tuning.m_suspensionDamping = 0.5f * 2 * std::sqrt(suspensionStiffness);
    tuning.m_frictionSlip = frictionSlip;
    // In centimetres: a 0.3 m rest length allows 45 cm of travel.
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100 * 1.5f;
    // Heavy cars need proportionally stronger springs: Bullet's spring force is stiffness x
    // compression x the chassis mass, so the tuning stays mass-independent.
    tuning.m_maxSuspensionForce = 100000.f * std::max(1.f, rb->Mass() / 100.f);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
    // Right, up and forward are the x, y and z axes, matching the mount positions below.
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const float xs[2] = {-trackHalfWidth, trackHalfWidth};
    for (int front = 1; front >= 0; --front)
        for (float x : xs) {
            const btVector3 mount(x, wheelHeight, front ? frontAxle : rearAxle);
            vehicle_->addWheel(mount, down, axle, suspensionRestLength, wheelRadius, tuning,
                               front == 1);
        }
    // Roll influence is not part of the tuning struct, so it is set on each finished wheel. It
    // scales how strongly side forces tip the chassis.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_rollInfluence = rollInfluence;
    }
    // The vehicle's impulses do not wake a sleeping body, so a parked car that dozed off would not
    // pull away.
    body->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

CarController::DeviceInput CarController::ReadDevices() {
    auto key = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    auto pad = [](PadButton b) { return Input::GetPadButton(b) ? 1.f : 0.f; };
    DeviceInput in;
    in.throttle = (key(KeyCode::W, KeyCode::UpArrow) ? 1.f : 0.f) -
                  (key(KeyCode::S, KeyCode::DownArrow) ? 1.f : 0.f);
    in.steer = (key(KeyCode::D, KeyCode::RightArrow) ? 1.f : 0.f) -
               (key(KeyCode::A, KeyCode::LeftArrow) ? 1.f : 0.f);
    in.brake = Input::GetKey(KeyCode::Space) ? 1.f : 0.f;

    const float gas = std::max(Input::GetPadAxis(PadAxis::RightTrigger), pad(PadButton::A));
    const float stop = std::max(Input::GetPadAxis(PadAxis::LeftTrigger), pad(PadButton::B));
    const float dpad = pad(PadButton::DPadRight) - pad(PadButton::DPadLeft);
    // Opposite keys cancel to 0, which lets the pad in. The left trigger alone becomes negative
    // throttle, which FixedUpdate treats as braking or reversing depending on speed.
    if (in.throttle == 0) in.throttle = gas > 0 ? gas : -stop;
    if (in.steer == 0) in.steer = dpad != 0 ? dpad : Input::GetPadAxis(PadAxis::LeftX);
    // The left trigger counts as a brake only with the gas held; otherwise it would also hold the
    // car against its own reverse.
    if (gas > 0) in.brake = std::max(in.brake, stop);
    in.boost = Input::GetPadButton(PadButton::X) || Input::GetPadButton(PadButton::RightShoulder);
    return in;
}

void CarController::ApplyDevices() {
    if (!canControl || VehicleRegistry::PlayerVehicle() != this) return;
    const DeviceInput in = ReadDevices();
    const bool any = in.throttle != 0 || in.steer != 0 || in.brake != 0;
    // While anything is held, all three inputs are overwritten. On the first step after release
    // devicesDriving_ is still true, so zeros are written once; after that, values set elsewhere
    // stand.
    if (any || devicesDriving_) {
        SetThrottle(in.throttle);
        SetSteer(in.steer);
        SetBrake(in.brake);
    }
    devicesDriving_ = any;
    if (in.boost || devicesBoosting_) useNOS = in.boost;
    devicesBoosting_ = in.boost;
}

void CarController::FixedUpdate() {
    if (!EnsureVehicle()) return;
    ApplyDevices();
    // A rebuild of the body (a collider switched, say) lets it sleep again; a car never sleeps.
    if (chassis_->getActivationState() != DISABLE_DEACTIVATION)
        chassis_->forceActivationState(DISABLE_DEACTIVATION);
    const float dt = Time::FixedDeltaTime();
    Rigidbody& rb = *Body();
    const float mass = rb.Mass();
    const float speed = ForwardSpeed();

    // The stored inputs are masked, not cleared, so they apply again as soon as canControl
    // returns.
    const float throttle = canControl ? throttle_ : 0.f;
    const float brake = canControl ? brake_ : 0.f;
    const float steer = canControl ? steer_ : 0.f;
    // At 4 per second and a 0.02 s step the wheel moves 0.08 a step, so centre to full lock takes
    // a quarter of a second.
    steerNow_ = Math::MoveTowards(steerNow_, steer, steerSpeed * dt);

    // Per-wheel engine and brake forces (newtons), from mass-independent accelerations.
    float engine = 0;
    float braking = 0;
    // On a surface of 0.5 a top speed of 30 becomes 15; a car arriving at 20 then gets a braking
    // value of at least (20 - 15) * 2 = 10.
    const float top = (useNOS ? nosMaxSpeed : maxSpeed) * surface_;
    if (throttle > 0) {
        if (speed < top)
            engine = throttle * acceleration * (useNOS ? nosMultiplier : 1.f) * surface_;
    } else if (throttle < 0) {
        // Above 0.5 m/s negative throttle brakes; below that it drives backwards at 60% of the
        // acceleration until reverseSpeed is reached.
        if (speed > 0.5f)
            braking = -throttle * brakeDeceleration;  // pulling back while rolling forward
        else if (speed > -reverseSpeed)
            engine = throttle * acceleration * 0.6f;
    }
    // The stronger of pedal and pull-back counts, not their sum.
    braking = std::max(braking, brake * brakeDeceleration);
    if (throttle == 0 && brake == 0)
        braking = std::abs(speed) < 0.5f ? brakeDeceleration * 0.5f : rollingDeceleration;
    // Mud holds back a car faster than the ground lets it go.
    if (speed > top) braking = std::max(braking, (speed - top) * 2.f);

    const int wheels = vehicle_->getNumWheels();
    // All wheels share the drive equally: a 1000 kg car at 9 m/s^2 gets 250 * 9 = 2250 N on each
    // of four.
    const float share = mass / static_cast<float>(wheels);
    const float angle = steerNow_ * maxSteerAngle * Math::Deg2Rad;
    for (int i = 0; i < wheels; ++i) {
        vehicle_->applyEngineForce(engine * share, i);
        vehicle_->setBrake(braking * share, i);
        vehicle_->setSteeringValue(vehicle_->getWheelInfo(i).m_bIsFrontWheel ? angle : 0.f, i);
    }
    // This casts the wheel rays and applies the forces, so the inputs must be set before it and
    // the contacts counted after it.
    vehicle_->updateVehicle(dt);
    wheelsOnGround_ = 0;
    for (int i = 0; i < wheels; ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
}

}  // namespace Rz
