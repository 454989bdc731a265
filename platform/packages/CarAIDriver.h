#pragma once
// A computer driver for the CarController on its object: it drives through `waypoints` (or the
// children of `waypointContainer`) in order, or straight at `target` when that is set. Disabling
// the component lets go of the pedals and the wheel.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

class CarController;

class CarAIDriver : public Behaviour {
    RZ_COMPONENT(CarAIDriver)
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> waypointContainer;
    Ref<Transform> target;
    bool loop = true;
    float reachDistance = 4;
    float cruiseSpeed = 18;  // m/s on the straight
    float cornerSpeed = 7;   // m/s at full steering lock

    int CurrentWaypoint() const { return current_; }
    // The point the driver heads for now, if any.
    bool Goal(Vec3& point) const;

    void OnDisable() override;
    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("waypoints", waypoints);
        v("waypointContainer", waypointContainer);
        v("target", target);
        v("loop", loop);
        v("reachDistance", reachDistance);
        v("cruiseSpeed", cruiseSpeed);
        v("cornerSpeed", cornerSpeed);
    }

  private:
    Transform* Waypoint(int index) const;
    int WaypointCount() const;
    int current_ = 0;
    bool finished_ = false;
};

}  // namespace Rz
