#pragma once
// The roaming way points of the car scenes: the children of the object tagged "RerizorPoints".

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace RerizorPoints {

// A child of the way-point holder drawn uniformly, or null when the scene has none.
inline Rz::Transform* Random() {
    Rz::GameObject* points = Rz::GameObject::FindWithTag("RerizorPoints");
    if (!points || points->GetTransform().ChildCount() == 0) return nullptr;
    Rz::Transform& all = points->GetTransform();
    return all.GetChild(Rz::Random::Range(0, all.ChildCount()));
}

}  // namespace RerizorPoints
