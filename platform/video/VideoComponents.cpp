/*
 * Registers VideoPlayer with the component registry so that scenes can contain it.
 */
#include "platform/video/VideoComponents.h"

#include "platform/serialize/ComponentRegistry.h"
#include "platform/video/VideoPlayer.h"

namespace Rz {

void RegisterVideoComponents() {
    RegisterComponent<VideoPlayer>();
}

}  // namespace Rz
