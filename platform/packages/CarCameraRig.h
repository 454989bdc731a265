#pragma once
// A camera rig that follows the registered player car (or `target` when set) from behind and
// above, easing towards its place each frame. It keeps a child "Pivot" with a child "Camera"
// (made at creation when the rig has no children): put the camera component on that one.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

class CarCameraRig : public Behaviour {
    RZ_COMPONENT(CarCameraRig)
    Ref<Transform> target;  // empty: the registered player vehicle
    float distance = 7;
    float height = 3;
    float lookHeight = 1;
    float followSpeed = 5;    // 1/s: how quickly the rig closes on its place
    float rotationSpeed = 4;  // 1/s

    // First child of the first child: where the camera sits.
    Transform* CameraTransform() const;
    Transform* FollowedTransform() const;
    // Jumps to the place behind the followed car at once.
    void Snap();

    void Awake() override;
    void LateUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("distance", distance);
        v("height", height);
        v("lookHeight", lookHeight);
        v("followSpeed", followSpeed);
        v("rotationSpeed", rotationSpeed);
    }

  private:
    void Place(float blend);
    bool placed_ = false;
};

}  // namespace Rz
