/*
 * Sizes both rings by scaling their object in x and z, with y left at 1. The pull ring reads its
 * radius afresh each late frame, while the wave computes it from its own age.
 */
#include "gameplay/GroundRings.h"

#include <algorithm>

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"

float PullRing::PullRadius() const {
    auto* v = volume.Get();
    auto* sphere = v ? v->GetComponent<Rz::SphereCollider>() : nullptr;
    if (!sphere) return 0;
    return sphere->Radius() * v->GetTransform().LossyScale().x;
}

void PullRing::LateUpdate() {
    if (!GameplayPorts::Get().DrawsFrames()) return;
    // The lower limit keeps the scale above zero when there is no volume or its radius is 0.
    const float r = std::max(0.01f, PullRadius());
    // The ring's own parent is not scaled: its radius is the volume's, in world units.
    GetTransform().SetLocalScale({r, 1, r});
}

void RingWave::Start() {
    if (auto* line = GetComponent<Rz::LineRenderer>()) alpha_ = line->color.a;
    GetTransform().SetLocalScale({startRadius, 1, startRadius});
}

// Eases out, fast at first and slow at the end. With the defaults, t = 0.45 gives k = 0.5 and a
// radius of 3 + 21 * 0.75 = 18.75.
float RingWave::RadiusAt(float t) const {
    const float k = std::clamp(t / std::max(life, 0.01f), 0.f, 1.f);
    return startRadius + (endRadius - startRadius) * (1 - (1 - k) * (1 - k));
}

void RingWave::Update() {
    age_ += Rz::Time::DeltaTime();
    const float r = RadiusAt(age_);
    GetTransform().SetLocalScale({r, 1, r});
    if (auto* line = GetComponent<Rz::LineRenderer>())
        line->color.a = alpha_ * (1 - std::clamp(age_ / std::max(life, 0.01f), 0.f, 1.f));
    if (age_ >= life) {
        SetEnabled(false);
        Rz::Destroy(GetGameObject());
    }
}
