#pragma once
// A camera rig that follows the tornado and rises as it grows. Beside the rise
// (`heightMultiplier` units per unit of the followed object's scale) a scene may also draw it
// back as it grows (`depthMultiplier`, 0 by default), so that the funnel keeps its size on
// screen, and may ease the scale it follows (`scaleEase`, the seconds of an exponential
// approach; 0 follows the scale at once) so that a growth glides instead of jumping.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class DynamicCameraFollow : public Rz::Behaviour {
    RZ_COMPONENT(DynamicCameraFollow)
    Rz::Ref<Rz::GameObject> player;
    Rz::Vec3 offset{0, 30, -38};
    float heightMultiplier = 1.5f;
    float depthMultiplier = 0;
    float scaleEase = 0;

    void Start() override;
    // Runs every frame after the tornado has moved.
    void LateUpdate() override;
    void UpdateOffset();

    static void Methods(Rz::MethodTable<DynamicCameraFollow>& m) {
        m("UpdateOffset", &DynamicCameraFollow::UpdateOffset);
    }

    template <class V>
    void Fields(V& v) {
        v("player", player);
        v("offset", offset);
        v("heightMultiplier", heightMultiplier);
        v("depthMultiplier", depthMultiplier);
        v("scaleEase", scaleEase);
    }

    // The rig's offset from the followed object at scale `s`.
    Rz::Vec3 OffsetAt(float s) const {
        return {offset.x, offset.y + s * heightMultiplier, offset.z + s * depthMultiplier};
    }

  private:
    float followed_ = -1;  // the eased scale; below 0 until the first frame
};
