#pragma once
// Moves its object over the navigation mesh towards a destination, steering round other agents
// (Detour's crowd). Moves happen after Update each frame. If game code places the object
// directly, the agent is warped there and keeps its destination.

#include <cmath>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

class NavMeshAgent : public Behaviour {
    RZ_COMPONENT(NavMeshAgent)
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Sends the agent; false when the point is off the mesh (or no mesh is baked yet: the
    // destination is then kept and sent once a mesh exists).
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    // Places the agent at the nearest mesh point; false when none is near.
    bool Warp(Vec3 position);
    void ResetPath();

    // Path length left to the destination (0 without one).
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    Vec3 Velocity() const;

    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // Height of the object's origin above the mesh.
    float BaseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset) { baseOffset_ = offset; }
    bool updateRotation = true;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("speed", speed_);
        v("acceleration", acceleration_);
        v("stoppingDistance", stoppingDistance_);
        v("radius", radius_);
        v("height", height_);
        v("baseOffset", baseOffset_);
        v("updateRotation", updateRotation);
    }

  private:
    friend class NavMeshWorld;
    float speed_ = 3.5f;
    float acceleration_ = 8;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    float baseOffset_ = 0;
    bool isStopped_ = false;
    bool hasDestination_ = false;
    bool arrived_ = false;
    Vec3 destination_{0};
    int crowdIndex_ = -1;
    Vec3 written_{NAN};  // where the agent last placed its object
};

}  // namespace Rz
