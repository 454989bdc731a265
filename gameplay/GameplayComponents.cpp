/*
 * Registers the gameplay's component types with the engine's component registry, in one function
 * that has to run before anything looks these types up there. The list is written by hand, so a
 * new component needs both its header above and a line below. The includes do not match the lines
 * one to one, because some headers declare several components.
 */
#include "gameplay/BlinkLights.h"
#include "gameplay/BoundedObject.h"
#include "gameplay/CameraShake.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/CarUpright.h"
#include "gameplay/CoinReward.h"
#include "gameplay/CountPopup.h"
#include "gameplay/CustomColliderController.h"
#include "gameplay/DestructionSound.h"
#include "gameplay/DetectionManager.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/FreeCoinsManager.h"
#include "gameplay/FunnelDebris.h"
#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/GroundCheck.h"
#include "gameplay/GroundRings.h"
#include "gameplay/IndicatorBlink.h"
#include "gameplay/Lightning.h"
#include "gameplay/LookAtCamera.h"
#include "gameplay/ModesManager.h"
#include "gameplay/MudDetection.h"
#include "gameplay/ObjectiveManager.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/ParticleBoxSpawner.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/PlacementManager.h"
#include "gameplay/PlayerReferences.h"
#include "gameplay/PropIndex.h"
#include "gameplay/RampageModeHandler.h"
#include "gameplay/RerizorBehaviour.h"
#include "gameplay/RerizorBehaviourSelector.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RerizorHitPlayer.h"
#include "gameplay/RerizorSpawner.h"
#include "gameplay/Rerizor_AI.h"
#include "gameplay/RotateCar.h"
#include "gameplay/SpinWheel.h"
#include "gameplay/StonesSpawner.h"
#include "gameplay/TornedoBehaviourScript.h"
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

// Every call passes its class as a template argument, so the full class definition must be visible
// here and a forward declaration is not enough. A misspelt or removed class therefore stops the
// build at its line.
void RegisterGameplayComponents() {
    Rz::RegisterComponent<RerizorController>();
    Rz::RegisterComponent<DynamicCameraFollow>();
    Rz::RegisterComponent<CameraShake>();
    Rz::RegisterComponent<CountPopup>();
    Rz::RegisterComponent<FunnelDebris>();
    // PullRing and RingWave have no header under their own names; they come in through one of the
    // includes above. Check for such types before removing an include that seems unused.
    Rz::RegisterComponent<PullRing>();
    Rz::RegisterComponent<RingWave>();
    Rz::RegisterComponent<LookAtCamera>();
    Rz::RegisterComponent<GroundCheck>();
    // Class names are case-sensitive and a few start in lower case. This class and RotateCar are
    // two separate components.
    Rz::RegisterComponent<rotate>();
    Rz::RegisterComponent<RotateCar>();
    Rz::RegisterComponent<PropIndex>();
    Rz::RegisterComponent<destruction>();
    // Its delayed reset is started by method name, so the class carries a Methods table as well as
    // its Fields.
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
    // The wheel takes several components, and registering SpinWheel does not cover the others;
    // each class needs its own line.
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
    // The class name is singular while the header is TutorialTriggers.h, so a search for the file
    // name does not find this line.
    Rz::RegisterComponent<TutorialTrigger>();
    Rz::RegisterComponent<CameraRayTut>();
    Rz::RegisterComponent<OnViewTrigger>();
    Rz::RegisterComponent<HitDetection>();
    Rz::RegisterComponent<TutorialReward>();
    // The menu overlay, a separate class from the TutorialManager that the gameplay ports ask for
    // the hint and the step index.
    Rz::RegisterComponent<GameTutorial>();
    Rz::RegisterComponent<CarTutorialManager>();
    Rz::RegisterComponent<RerizorTutZone>();
    Rz::RegisterComponent<MoveBetweenWaypoints>();
    Rz::RegisterComponent<TutorialCarEffect>();
    // The car modes: the roaming tornado and the storm hazards.
    Rz::RegisterComponent<RerizorBehaviour>();
    // The zone ports reach this one through its singleton instance. In a scene without it, what
    // enters a zone volume is reported to nobody.
    Rz::RegisterComponent<GameModeOnRerizorBehaviour>();
    Rz::RegisterComponent<RerizorBehaviourSelector>();
    Rz::RegisterComponent<IndicatorBlink>();
    Rz::RegisterComponent<RerizorSpawner>();
    Rz::RegisterComponent<RerizorHitPlayer>();
    Rz::RegisterComponent<DetectionManager>();
    Rz::RegisterComponent<Rerizor_AI>();
    Rz::RegisterComponent<TornedoBehaviourScript>();
    Rz::RegisterComponent<StonesSpawner>();
    // Registered apart from StonesSpawner, since a spawner and the things it spawns are different
    // component types.
    Rz::RegisterComponent<StoneBehaviour>();
    Rz::RegisterComponent<CarUpright>();
    Rz::RegisterComponent<MudDetection>();
}
