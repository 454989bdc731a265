#include "gameplay/GameplayComponents.h"

#include "core/GameControllerAssistant.h"
#include "gameplay/BoundedObject.h"
#include "gameplay/CameraShake.h"
#include "gameplay/CarSpawner.h"
#include "gameplay/CarUpright.h"
#include "gameplay/CustomColliderController.h"
#include "gameplay/DestructionSound.h"
#include "gameplay/DetectionManager.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/GameObjectEx.h"
#include "gameplay/GameplayBindings.h"
#include "gameplay/GroundCheck.h"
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
#include "gameplay/StonesSpawner.h"
#include "gameplay/TornedoBehaviourScript.h"
#include "gameplay/destruction.h"
#include "gameplay/ignoreCollision.h"
#include "gameplay/rotate.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterGameplayComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    GameplayBindings::Bind();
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
    Rz::RegisterComponent<RerizorBehaviour>();
    Rz::RegisterComponent<GameModeOnRerizorBehaviour>();
    Rz::RegisterComponent<RerizorBehaviourSelector>();
    Rz::RegisterComponent<IndicatorBlink>();
    Rz::RegisterComponent<RerizorSpawner>();
    Rz::RegisterComponent<RerizorHitPlayer>();
    Rz::RegisterComponent<DetectionManager>();
    Rz::RegisterComponent<Rerizor_AI>();
    Rz::RegisterComponent<TornedoBehaviourScript>();
    Rz::RegisterComponent<StonesSpawner>();
    Rz::RegisterComponent<StoneBehaviour>();
    Rz::RegisterComponent<CarUpright>();
    Rz::RegisterComponent<MudDetection>();
    GameControllerAssistant::ModeOnCall = [](Rz::Component& selector, Rz::GameObject* rerizor,
                                             Rz::GameObject* player) {
        if (auto* s = dynamic_cast<RerizorBehaviourSelector*>(&selector))
            s->ModeOn(rerizor, player);
    };
}
