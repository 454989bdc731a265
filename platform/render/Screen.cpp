/*
 * Asks the current render module's backend for its size on every call and caches nothing.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderModule.h"

namespace Rz::Screen {

int Width() {
    auto* m = RenderModule::Find();
    return m ? m->Backend().Width() : 1280;
}

int Height() {
    auto* m = RenderModule::Find();
    return m ? m->Backend().Height() : 720;
}

}  // namespace Rz::Screen
