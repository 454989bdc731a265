#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterRenderComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterComponent<Camera>();
    RegisterComponent<Light>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<LineRenderer>();
    RegisterComponent<ParticleSystem>();
}

}  // namespace Rz
