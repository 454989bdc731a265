#include "core/HudPulse.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void HudPulse::Play() {
    if (!playing_) phase_ = 0;
    playing_ = true;
}

void HudPulse::Pause() { playing_ = false; }

void HudPulse::Update() {
    if (!playing_) return;
    phase_ += Rz::Time::UnscaledDeltaTime() * beatsPerSecond;
    // One beat grows and shrinks once; |sin| keeps the label never smaller than its size.
    float s = 1.f + amplitude * static_cast<float>(std::fabs(std::sin(phase_ * Rz::Math::Pi)));
    GetTransform().SetLocalScale(Rz::Vec3(s));
}
