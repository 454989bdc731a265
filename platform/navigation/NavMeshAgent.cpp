/*
 * Holds an agent's settings and destination, and forwards each change to the navigation world,
 * which does the moving. The world is looked up on every call, so values set while none runs are
 * kept on the agent and read when it is added to a crowd.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshWorld.h"

namespace Rz {

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    if (auto* w = NavMeshWorld::Find())
        w->Add(*this);
    else
        Log::Warning("NavMeshAgent on " + GetGameObject().Name() +
                     " has no navigation world (add a NavMeshWorld module to the engine)");
}

void NavMeshAgent::OnDisable() {
    if (auto* w = NavMeshWorld::Find()) w->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!Math::IsFinite(target)) {
        Log::Error("NavMeshAgent.SetDestination on " + GetGameObject().Name() +
                   ": the point is not a finite number; ignored");
        return false;
    }
    // Stored before the request, because the world reads the destination from the agent. It stays
    // stored when the request fails.
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    auto* w = NavMeshWorld::Find();
    return w && w->RequestDestination(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!Math::IsFinite(position)) {
        Log::Error("NavMeshAgent.Warp on " + GetGameObject().Name() +
                   ": the point is not a finite number; ignored");
        return false;
    }
    auto* w = NavMeshWorld::Find();
    if (w && w->Place(*this, position)) return true;
    // Without a mesh point nearby the object still moves. The world's next update notices the jump
    // and tries to put the agent on the mesh there.
    GetTransform().SetPosition(position);
    return false;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (auto* w = NavMeshWorld::Find()) w->Stop(*this);
}

float NavMeshAgent::RemainingDistance() const {
    auto* w = NavMeshWorld::Find();
    return w ? w->RemainingDistance(*this) : 0.f;
}

bool NavMeshAgent::PathPending() const {
    auto* w = NavMeshWorld::Find();
    // With no world to plan a path, a stored destination counts as pending.
    return w ? w->PathPending(*this) : hasDestination_;
}

bool NavMeshAgent::HasPath() const {
    auto* w = NavMeshWorld::Find();
    return w && w->HasPath(*this);
}

Vec3 NavMeshAgent::Velocity() const {
    auto* w = NavMeshWorld::Find();
    return w ? w->Velocity(*this) : Vec3(0);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == isStopped_) return;
    isStopped_ = stopped;
    auto* w = NavMeshWorld::Find();
    if (!w) return;
    // The crowd's top speed depends on isStopped_, so it is refreshed after the flag changes.
    // Stopping drops the crowd's target but keeps the destination, which is requested again on
    // resuming unless already reached.
    w->UpdateParameters(*this);
    if (stopped)
        w->Stop(*this);
    else if (hasDestination_ && !arrived_)
        w->RequestDestination(*this);
}

namespace {
// NaN and infinity fail here. The setters then return silently with the old value kept; zero is
// accepted.
bool Valid(float v, float min) {
    return std::isfinite(v) && v >= min;
}
}  // namespace

void NavMeshAgent::SetSpeed(float speed) {
    if (!Valid(speed, 0)) return;
    speed_ = speed;
    if (auto* w = NavMeshWorld::Find()) w->UpdateParameters(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    if (!Valid(acceleration, 0)) return;
    acceleration_ = acceleration;
    if (auto* w = NavMeshWorld::Find()) w->UpdateParameters(*this);
}

void NavMeshAgent::SetRadius(float radius) {
    if (!Valid(radius, 0)) return;
    radius_ = radius;
    if (auto* w = NavMeshWorld::Find()) w->UpdateParameters(*this);
}

void NavMeshAgent::SetHeight(float height) {
    if (!Valid(height, 0)) return;
    height_ = height;
    if (auto* w = NavMeshWorld::Find()) w->UpdateParameters(*this);
}

}  // namespace Rz
