/*
 * Registers each concrete physics component type with the serializer, so that scene and prefab
 * files can name it.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

// Collider is not listed because it is abstract and cannot be created. A new component type needs
// its own line here.
void RegisterPhysicsComponents() {
    RegisterComponent<Rigidbody>();
    RegisterComponent<BoxCollider>();
    RegisterComponent<SphereCollider>();
    RegisterComponent<CapsuleCollider>();
    RegisterComponent<MeshCollider>();
    RegisterComponent<CharacterController>();
    RegisterComponent<TerrainCollider>();
    RegisterComponent<Terrain>();
}

}  // namespace Rz
