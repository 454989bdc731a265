#pragma once
// The physics world over Bullet: Y up, gravity -9.81. Each fixed step (after every FixedUpdate)
// it takes in transforms moved by game code, steps the simulation once, writes dynamic bodies
// back to their transforms, and then reports contacts. Contacts are collected first and
// dispatched afterwards, so callbacks may create, move, disable or destroy anything.
// Add one to the engine before making physics components: engine.AddModule(...).

#include <memory>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace Rz {

class CharacterController;
class Collider;
class Rigidbody;

struct RaycastOptions {
    // Colliders of this object are not reported (a car's own wheels ray).
    const GameObject* ignore = nullptr;
    bool hitTriggers = true;
    // Take in transforms moved by game code first (skip for many rays inside one fixed step).
    bool syncTransforms = true;
    // Report a collider even when the ray starts inside it.
    bool hitFromInside = false;
};

class PhysicsWorld final : public EngineModule {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world, or nullptr.
    static PhysicsWorld* Find();
    // Threads a world made from now on steps with (1 unless Bullet was built with thread
    // support: see RERIZOR_BULLET_MT). Default: RERIZOR_PHYSICS_THREADS, else the machine's.
    // Contact and trigger callbacks always run on the main thread after the step.
    static void SetThreads(int threads);
    static int Threads();

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component& component) override;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                 const RaycastOptions& options = {});
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask);

    // Collision objects in the Bullet world (tests check that bad input left nothing behind).
    int ObjectCount() const;
    btDiscreteDynamicsWorld* BulletWorld();

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Rebuilds the physics of `object` after a change of shape, trigger flag or body kind.
    void Refresh(GameObject& object);
    // The same after a change to one collider (it may now belong elsewhere).
    void Refresh(Collider& collider);
    // Places a body and its object's transform together.
    void Teleport(Rigidbody& body, Vec3 position, Quat rotation);
    // `body` has an angular acceleration to add at the next step.
    void QueueSpin(Rigidbody& body);
    int MoveCharacter(CharacterController& mover, Vec3 delta);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Rz
