#include "gameplay/GameplayComponents.h"

#include "gameplay/BoundedObject.h"
#include "gameplay/CameraShake.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/CustomColliderController.h"
#include "gameplay/DestructionSound.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/GroundCheck.h"
#include "gameplay/Lightning.h"
#include "gameplay/LookAtCamera.h"
#include "gameplay/ModesManager.h"
#include "gameplay/ObjectiveManager.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/ParticleBoxSpawner.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/PlacementManager.h"
#include "gameplay/PlayerReferences.h"
#include "gameplay/PropIndex.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RotateCar.h"
#include "gameplay/destruction.h"
#include "gameplay/ignoreCollision.h"
#include "gameplay/rotate.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterGameplayComponents() {
    Rz::RegisterComponent<RerizorController>();
    Rz::RegisterComponent<DynamicCameraFollow>();
    Rz::RegisterComponent<CameraShake>();
    Rz::RegisterComponent<LookAtCamera>();
    Rz::RegisterComponent<GroundCheck>();
    Rz::RegisterComponent<rotate>();
    Rz::RegisterComponent<RotateCar>();
    Rz::RegisterComponent<PropIndex>();
    Rz::RegisterComponent<destruction>();
    Rz::RegisterComponent<GameObjectEx>();
    Rz::RegisterComponent<ParticleBoxesHit>();
    Rz::RegisterComponent<ParticleBoxSpawner>();
    Rz::RegisterComponent<DestructionSound>();
    Rz::RegisterComponent<BoundedObject>();
    Rz::RegisterComponent<CustomColliderController>();
    Rz::RegisterComponent<ignoreCollision>();
    Rz::RegisterComponent<ModesManager>();
    Rz::RegisterComponent<ObjectiveManager>();
    Rz::RegisterComponent<PlacementManager>();
    Rz::RegisterComponent<PlayerReferences>();
    Rz::RegisterComponent<RampageModeHandler>();
    Rz::RegisterComponent<OnTriggerEvent>();
    Rz::RegisterComponent<CarSpawner>();
    Rz::RegisterComponent<Lightning>();
}
