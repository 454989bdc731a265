#pragma once
// Keeps its object (usually the camera) at an offset from a target and looking at it, easing
// towards the spot so that the target's moves and the offset's changes do not snap. With
// `followYaw` the offset turns with the target's heading.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Rz {

class CameraFollow : public Behaviour {
    RZ_COMPONENT(CameraFollow)
    Ref<Transform> target;
    Vec3 offset{0, 8, -10};
    Vec3 lookOffset{0, 1, 0};
    float smoothTime = 0.3f;  // seconds to cover most of the way; 0 snaps
    bool followYaw = false;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("offset", offset);
        v("lookOffset", lookOffset);
        v("smoothTime", smoothTime);
        v("followYaw", followYaw);
    }

    void LateUpdate() override;
    // Jumps to the followed spot at once (after a level loads or the target teleports).
    void Snap();

  private:
    Vec3 Desired() const;
};

}  // namespace Rz
