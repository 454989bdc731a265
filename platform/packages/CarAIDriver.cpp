/*
 * Each physics step this moves the waypoint index past points already reached, asks Goal where to
 * head, and turns that direction and the car's speed into steering, throttle and brake on the
 * CarController. A set target takes precedence and leaves the route's progress untouched. Once a
 * route without loop is finished, Goal yields nothing and the car is held on the brake.
 */
#include "platform/packages/CarAIDriver.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/packages/CarController.h"

namespace Rz {

int CarAIDriver::WaypointCount() const {
    if (!waypoints.empty()) return static_cast<int>(waypoints.size());
    if (Transform* c = waypointContainer.Get()) return c->ChildCount();
    return 0;
}

// A filled list is indexed directly, so callers must pass 0 to WaypointCount() - 1; an entry may
// still be null.
Transform* CarAIDriver::Waypoint(int index) const {
    if (!waypoints.empty()) return waypoints[static_cast<size_t>(index)].Get();
    if (Transform* c = waypointContainer.Get()) return c->GetChild(index);
    return nullptr;
}

bool CarAIDriver::Goal(Vec3& point) const {
    if (Transform* t = target.Get()) {
        point = t->Position();
        return true;
    }
    const int n = WaypointCount();
    if (n == 0 || finished_) return false;
    Transform* w = Waypoint(current_ % n);
    if (!w) return false;
    point = w->Position();
    return true;
}

// The car keeps the last inputs it was given, so without this it would drive on with them.
void CarAIDriver::OnDisable() {
    if (auto* car = GetComponent<CarController>()) {
        car->SetThrottle(0);
        car->SetSteer(0);
        car->SetBrake(0);
    }
}

void CarAIDriver::FixedUpdate() {
    auto* car = GetComponent<CarController>();
    if (!car) return;
    // Advance past reached way points (a missing one is skipped).
    const int n = WaypointCount();
    if (!target && n > 0 && !finished_) {
        // One lap at most, so a route whose points are all missing or within reach cannot loop
        // forever.
        for (int guard = 0; guard < n; ++guard) {
            Transform* w = Waypoint(current_ % n);
            Vec3 d = w ? w->Position() - GetTransform().Position() : Vec3(0);
            // Height is ignored, so a point placed above or below the road can still be reached.
            d.y = 0;
            if (w && glm::length(d) > reachDistance) break;
            if (current_ + 1 >= n && !loop) {
                finished_ = true;
                break;
            }
            current_ = (current_ + 1) % n;
        }
    }
    Vec3 goal;
    if (!Goal(goal)) {
        car->SetThrottle(0);
        car->SetSteer(0);
        car->SetBrake(1);
        return;
    }
    const Vec3 local = GetTransform().InverseTransformDirection(goal - GetTransform().Position());
    const float angle = std::atan2(local.x, local.z) * Math::Rad2Deg;
    const float steer = Math::Clamp(angle / std::max(1.f, car->maxSteerAngle), -1, 1);
    // With the defaults, a steer of 0.5 gives 18 + (7 - 18) * 0.5 = 12.5 m/s.
    const float wanted = Math::Lerp(cruiseSpeed, cornerSpeed, std::abs(steer));
    const float speed = car->ForwardSpeed();
    car->SetSteer(steer);
    if (speed < wanted) {
        car->SetThrottle(1);
        car->SetBrake(0);
    } else {
        car->SetThrottle(0);
        // Up to 2 m/s too fast the car just coasts, which avoids flicking between throttle and
        // brake.
        car->SetBrake(speed > wanted + 2 ? 0.5f : 0);
    }
}

}  // namespace Rz
