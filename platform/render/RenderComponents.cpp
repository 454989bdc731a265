/*
 * Passes the render component types to the component registry one by one; the list is written by
 * hand, so a new render component needs its own line here to be registered with them.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraFollow.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterRenderComponents() {
    RegisterComponent<Camera>();
    RegisterComponent<CameraFollow>();
    RegisterComponent<Light>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<LineRenderer>();
    RegisterComponent<ParticleSystem>();
}

}  // namespace Rz
