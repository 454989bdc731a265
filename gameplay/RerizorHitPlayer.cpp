/*
 * Runs two independent checks on the player: a repeated overlap test that reports to the
 * DetectionManager, and a trigger that ends the level. Initialize has to be called to start the
 * repeated test, while the trigger works without it. A hit goes from OnTriggerEnter to HitBy,
 * which starts the effect, the camera shake and the vibration at once and the failure a second
 * later.
 */
#include "gameplay/RerizorHitPlayer.h"

#include "gameplay/DetectionManager.h"
#include "gameplay/ModesManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/Device.h"
#include "platform/tween/Tw.h"

void RerizorHitPlayer::Initialize(Rz::GameObject* Player) {
    Rz::Log::Info("Player Initialized " + (Player ? Player->Name() : std::string("(none)")));
    _player = Rz::Ref<Rz::GameObject>(Player);
    // Called by name, so the string has to match the entry in Methods; the first check has no
    // delay.
    InvokeRepeating("CheckForPlayer", 0.f, 0.3f);
}

void RerizorHitPlayer::CheckForPlayer() {
    bool found = false;
    for (Rz::Collider* c :
         Rz::Physics::OverlapSphere(GetTransform().Position(), detectionRadius, playerLayer))
        if (c->GetGameObject().CompareTag("Player")) {
            found = true;
            break;
        }
    auto* detection = DetectionManager::Instance();
    // The flag turns a repeated test into single events: found on five checks in a row reports
    // once, and the next report comes when the car is lost.
    if (found && !isPlayerDetected) {
        isPlayerDetected = true;
        if (detection) detection->PlayerDetected();
    } else if (!found && isPlayerDetected) {
        isPlayerDetected = false;
        if (detection) detection->PlayerLost();
    }
}

void RerizorHitPlayer::OnTriggerEnter(Rz::Collider& other) {
    HitBy(other.GetGameObject());
}

void RerizorHitPlayer::HitBy(Rz::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* effect = HitEffect.Get()) {
        Rz::GameObject& fx = Rz::Instantiate(
            *effect, GetTransform().Position() + Rz::Vec3{0, 10, 0}, Rz::Quat{1, 0, 0, 0});
        // The effect removes itself after two seconds, so hits leave no copies behind.
        Rz::Destroy(fx, 2.f);
    }
    if (Rz::Camera* cam = Rz::Camera::Main())
        StartCoroutine(ShakeAndOrbit(Rz::Ref<Rz::GameObject>(&cam->GetGameObject()), 1.5f, 0.5f,
                                     true, other.GetTransform().Position(), 0.5f));
    Rz::Device::Vibrate();
    // The lambda captures nothing and looks the manager up when it fires, so it does not depend on
    // this tornado still existing.
    Rz::Tw::DelayedCall(1.f, [] {
        if (auto* modes = ModesManager::Instance()) modes->RerizorHitFailed();
    });
}

Rz::Routine RerizorHitPlayer::ShakeAndOrbit(Rz::Ref<Rz::GameObject> camera, float duration,
                                            float magnitude, bool hasCentre, Rz::Vec3 orbitCentre,
                                            float orbitSpeed) {
    if (!camera) co_return;
    Rz::Transform& t = camera->GetTransform();
    // The pose is saved before the first shake because each offset below adds to the current
    // position and would otherwise leave the camera displaced.
    const Rz::Vec3 position = t.Position();
    const Rz::Quat rotation = t.Rotation();
    float elapsed = 0;
    while (elapsed < duration) {
        // The camera may be destroyed during a wait, so it is tested again before the transform is
        // touched.
        if (!camera) co_return;
        float a = Rz::Random::Range(-1.f, 1.f) * magnitude;
        float b = Rz::Random::Range(-1.f, 1.f) * magnitude;
        if (hasCentre) {
            // At 0.5 degrees a second over 1.5 s the whole swing is about 0.75 degrees.
            t.RotateAround(orbitCentre, Rz::Math::Up, orbitSpeed * Rz::Time::DeltaTime());
            t.SetPosition(t.Position() + t.Right() * a + t.Up() * b);
        } else {
            t.SetPosition(t.Position() + Rz::Vec3{a, b, 0});
        }
        elapsed += Rz::Time::DeltaTime();
        co_await Rz::Wait::NextFrame();
    }
    if (camera) camera->GetTransform().SetPositionAndRotation(position, rotation);
}
