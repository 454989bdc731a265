#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterPhysicsComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterComponent<Rigidbody>();
    RegisterComponent<BoxCollider>();
    RegisterComponent<SphereCollider>();
    RegisterComponent<CapsuleCollider>();
    RegisterComponent<MeshCollider>();
    RegisterComponent<CharacterController>();
}

}  // namespace Rz
