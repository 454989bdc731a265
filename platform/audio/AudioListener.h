#pragma once
// The ears of the scene. Sound is heard only while an enabled listener is live; with more than
// one, a warning is logged and one of them hears (all sound is heard the same everywhere, so
// which one does not matter). The global pause holds every source still.

#include "platform/engine/Behaviour.h"

namespace Rz {

class AudioListener final : public Behaviour {
    RZ_COMPONENT(AudioListener)

    template <class V>
    void Fields(V&) {}

    void OnEnable() override;
    void OnDisable() override;

    // Global audio pause of the current engine's audio module.
    static void SetPause(bool paused);
    static bool Paused();
};

}  // namespace Rz
