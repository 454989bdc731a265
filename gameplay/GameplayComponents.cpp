#include "gameplay/GameplayComponents.h"

#include "gameplay/BlinkLights.h"
#include "gameplay/BoundedObject.h"
#include "gameplay/CameraShake.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/CoinReward.h"
#include "gameplay/CustomColliderController.h"
#include "gameplay/DestructionSound.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/FreeCoinsManager.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/GameTutorial.h"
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
#include "gameplay/SpinWheel.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/TutorialReward.h"
#include "gameplay/TutorialTriggers.h"
#include "gameplay/destruction.h"
#include "gameplay/ignoreCollision.h"
#include "gameplay/rotate.h"
#include "platform/audio/AudioSource.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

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
    // Prize wheel, free coins and level coins.
    Rz::RegisterComponent<SpinWheel>();
    Rz::RegisterComponent<SpinWheelController>();
    Rz::RegisterComponent<SwipeWheel>();
    Rz::RegisterComponent<SwipeDetection>();
    Rz::RegisterComponent<BlinkLights>();
    Rz::RegisterComponent<FreeCoinsManager>();
    Rz::RegisterComponent<CoinReward>();
    Rz::RegisterComponent<RotateCoin>();
    Rz::RegisterComponent<CashEqaul>();
    // Tutorials.
    Rz::RegisterComponent<LoadTutorial>();
    Rz::RegisterComponent<TutorialManager>();
    Rz::RegisterComponent<TutorialTrigger>();
    Rz::RegisterComponent<CameraRayTut>();
    Rz::RegisterComponent<OnViewTrigger>();
    Rz::RegisterComponent<HitDetection>();
    Rz::RegisterComponent<TutorialReward>();
    Rz::RegisterComponent<GameTutorial>();
    Rz::RegisterComponent<CarTutorialManager>();
    Rz::RegisterComponent<RerizorTutZone>();
    Rz::RegisterComponent<MoveBetweenWaypoints>();
    Rz::RegisterComponent<TutorialCarEffect>();
}
