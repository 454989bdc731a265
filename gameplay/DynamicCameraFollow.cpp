/*
 * Keeps the rig at an offset from the followed object that depends on its vertical scale.
 * LateUpdate eases the remembered scale, then UpdateOffset places the rig with it.
 */
#include "gameplay/DynamicCameraFollow.h"

#include <cmath>

#include "platform/engine/Time.h"

void DynamicCameraFollow::Start() {
    if (auto* tagged = Rz::GameObject::FindWithTag("Player")) {
        // The tagged object's parent is preferred, and either one replaces a `player` set
        // beforehand.
        Rz::Transform* parent = tagged->GetTransform().Parent();
        player = parent ? &parent->GetGameObject() : tagged;
    }
}

void DynamicCameraFollow::LateUpdate() {
    auto* followed = player.Get();
    if (followed && scaleEase > 0 && followed_ >= 0) {
        const float target = followed->GetTransform().LocalScale().y;
        // The exponential makes the glide independent of frame rate: after `scaleEase` seconds
        // about 63% of a gap is closed.
        followed_ += (target - followed_) * (1 - std::exp(-Rz::Time::DeltaTime() / scaleEase));
    }
    UpdateOffset();
}

void DynamicCameraFollow::UpdateOffset() {
    auto* followed = player.Get();
    if (!followed) return;
    Rz::Transform& f = followed->GetTransform();
    const float scale = f.LocalScale().y;
    // Without easing (or before the first frame) the rig takes the scale as it is.
    if (scaleEase <= 0 || followed_ < 0) followed_ = scale;
    GetTransform().SetPosition(f.Position() + OffsetAt(followed_));
}
