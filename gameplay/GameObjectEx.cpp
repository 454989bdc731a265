/*
 * Gives a tornado volume its effect on whatever crosses into it, and draws the volume's ring. A
 * collider entering goes through OnTriggerEnter to TriggerWith, which checks the tags of both
 * objects: the tag of the one that entered decides crushing and debris, and the tag of this one
 * decides the pull and the zone reports. GameplayPorts carries the calls to physics and drawing,
 * so its slots must be bound before a trigger fires or the ring is drawn, three seconds after
 * Start.
 */
#include "gameplay/GameObjectEx.h"

#include <cmath>

#include "core/GameEnums.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/destruction.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

void GameObjectEx::Start() {
    StartCoroutine(DrawRingLater());
}

Rz::Routine GameObjectEx::DrawRingLater() {
    co_await Rz::Wait::Seconds(3.f);
    Rz::Log::Info("Start method circle");
    DrawCircle(GetGameObject(), radius, width);
}

void GameObjectEx::OnTriggerEnter(Rz::Collider& other) {
    if (auto* go = GameplayPorts::Get().ColliderObject(other)) TriggerWith(*go);
}

// The pull fades in a straight line with distance, while the lift does not depend on it. With
// radius2 5, forceStrength 5 and liftForce 15, a body 2 units away gets (1 - 2/5) * 5 = 3 inward
// and 15 up. Past radius2 the factor turns negative and the push is outward. A body at the centre
// gets a zero direction, which avoids a division by zero.
Rz::Vec3 GameObjectEx::PullVelocity(Rz::Vec3 center, Rz::Vec3 bodyPosition) const {
    Rz::Vec3 offset = center - bodyPosition;
    float dist = glm::length(offset);
    Rz::Vec3 dir = dist > 0.00001f ? offset / dist : Rz::Vec3{0};
    float pull = radius2 != 0 ? (1.f - dist / radius2) * forceStrength : 0.f;
    return dir * pull + Rz::Math::Up * liftForce;
}

Rz::Vec3 GameObjectEx::TwirlAxis(int k) {
    switch (k) {
        case 0:
            return {0, -1, 0};
        case 1:
            return {0, 0, 1};
        case 2:
            return {-1, 0, 0};
        default:
            return {1, 0, 0};
    }
}

void GameObjectEx::TriggerWith(Rz::GameObject& other) {
    auto& ports = GameplayPorts::Get();
    bool breakable = other.CompareTag("Destructable") || other.CompareTag("Fence");
    if (ports.CurrentTutMode() == static_cast<int>(TutorialModes::RerizorTutorial) && breakable) {
        if (auto* d = other.GetComponent<destruction>()) d->Crushing();
    }
    if (!SpawnOnce && other.CompareTag("Destructable")) {
        SpawnOnce = true;
        AddDebpris();
        // The flag set above holds back further swirls until this call clears it 15 seconds later,
        // the same time a swirl lives. The name must match the entry in Methods.
        Invoke("ResetSpawnDebri", 15.f);
    }
    if ((CompareTag("Destructable") || CompareTag("Untagged")) && ports.HasRigidbody(other)) {
        Rz::Vec3 change = PullVelocity(GetTransform().Position(), other.GetTransform().Position());
        ports.AddForce(other, change, ForceKind::VelocityChange);
        int k = Rz::Random::Range(0, 4);
        ports.AddTorque(other, TwirlAxis(k) * twirlForce, ForceKind::Acceleration);
    }
    if (CompareTag("Dead Zone"))
        ports.DeadZoneCollideEvent(other);
    else if (CompareTag("Perfect Zone"))
        ports.PerfectZoneCollideEvent(other);
}

void GameObjectEx::AddDebpris() {
    auto* prefab = depriPrefab.Get();
    if (!prefab) return;
    int angle = Rz::Random::Range(40, 360);
    Rz::GameObject& swirl =
        Rz::Instantiate(*prefab, GetTransform().Position(),
                        Rz::Math::Euler(0.f, static_cast<float>(angle), 0.f), &GetTransform());
    Rz::Destroy(swirl, 15.f);
}

std::vector<Rz::Vec3> GameObjectEx::CirclePoints(float r) {
    std::vector<Rz::Vec3> points;
    points.reserve(361);
    // Runs to 360 inclusive so that the last point closes the ring. Step 0 lies at (0, 0, r) and
    // step 90 at (r, 0, 0).
    for (int i = 0; i <= 360; ++i) {
        float a = static_cast<float>(i) * Rz::Math::Deg2Rad;
        points.push_back({std::sin(a) * r, 0.f, std::cos(a) * r});
    }
    return points;
}

void GameObjectEx::DrawCircle(Rz::GameObject& container, float r, float lineWidth) {
    GameplayPorts::Get().DrawLine(container, CirclePoints(r), lineWidth, mat);
}

void GameObjectEx::UpdateRerizorRadius(float rad, float w) {
    radius = rad;
    width = w;
    GameplayPorts::Get().SetSphereRadius(GetGameObject(), rad);
}

void GameObjectEx::ResetSpawnDebri() {
    SpawnOnce = false;
}
