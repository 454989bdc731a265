#pragma once
// What a behaviour is told about a contact between two solid colliders: the other side and how
// fast the two met. Pointers stay valid for the callback (destruction is deferred to the end of
// the frame); keep a Ref to hold on to any of them longer.

#include <vector>

#include "platform/engine/Math.h"

namespace Rz {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    // Points from the other collider towards this one.
    Vec3 normal{0};
    // Negative while the two interpenetrate.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other side of the contact.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr for a static collider
    Transform* transform = nullptr;
    // Velocity of the other side relative to this one, taken just before the step in which the
    // two met (for an exit: at the last step they touched). Its length is the impact speed.
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
};

}  // namespace Rz
