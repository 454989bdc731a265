/*
 * Makes the physics ignore contacts between two configurable layers on waking.
 */
#include "gameplay/ignoreCollision.h"

#include "gameplay/GameplayPorts.h"

void ignoreCollision::Awake() {
    GameplayPorts::Get().IgnoreLayerCollision(buildingLayer, playerLayer, true);
}
