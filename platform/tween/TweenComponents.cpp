/*
 * Hands TweenAnimation to the component registry; a further tween component needs its own call
 * here.
 */
#include "platform/tween/TweenComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/TweenAnimation.h"

namespace Rz {

void RegisterTweenComponents() {
    RegisterComponent<TweenAnimation>();
}

}  // namespace Rz
