/*
 * Remembers the pose the object has at Start and puts it back when the body has stayed slower than
 * 0.1 for long enough while tilted. Update runs two clocks in sequence: the check clock adds up
 * only once the rest clock has passed its threshold. With the defaults of 5 and 1 seconds, the
 * first check after Start comes a little after 6 seconds of rest.
 */
#include "gameplay/CarUpright.h"

#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

void CarUpright::Start() {
    carRigidbody = Rz::Ref<Rz::Rigidbody>(GetGameObject().GetComponent<Rz::Rigidbody>());
    initialPosition = GetTransform().Position();
    initialRotation = GetTransform().Rotation();
    timeSinceLastMove = 0;
    timeSinceLastUprightCheck = 0;
}

bool CarUpright::IsUpright() const {
    // Upside down is not upright: a car on its roof cannot drive away either.
    return glm::dot(GetTransform().Up(), Rz::Math::Up) > 0.9f;
}

void CarUpright::Update() {
    Rz::Rigidbody* body = carRigidbody.Get();
    if (!body) return;
    const float dt = Rz::Time::DeltaTime();
    if (glm::length(body->Velocity()) >= 0.1f) {
        timeSinceLastMove = 0;
        return;
    }
    timeSinceLastMove += dt;
    if (timeSinceLastMove <= immovableTimeThreshold) return;
    timeSinceLastUprightCheck += dt;
    if (timeSinceLastUprightCheck <= uprightCheckInterval) return;
    timeSinceLastUprightCheck = 0;
    if (!IsUpright()) RespawnUpright();
}

void CarUpright::RespawnUpright() {
    GetTransform().SetPositionAndRotation(initialPosition, initialRotation);
    // Both velocities are cleared so that leftover motion does not carry the car off its restored
    // pose.
    if (Rz::Rigidbody* body = carRigidbody.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}
