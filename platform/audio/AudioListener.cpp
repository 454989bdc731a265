/*
 * Keeps the audio module's count of enabled listeners, one up on enable and one down on disable,
 * and passes the global pause on; without an engine or module this does nothing and Paused() is
 * false.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"

namespace Rz {

namespace {
AudioModule* CurrentModule() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<AudioModule>() : nullptr;
}
}  // namespace

void AudioListener::OnEnable() {
    if (auto* m = CurrentModule()) m->ListenerChanged(+1);
}

void AudioListener::OnDisable() {
    if (auto* m = CurrentModule()) m->ListenerChanged(-1);
}

void AudioListener::SetPause(bool paused) {
    if (auto* m = CurrentModule()) m->SetGlobalPause(paused);
}

bool AudioListener::Paused() {
    auto* m = CurrentModule();
    return m && m->GlobalPause();
}

}  // namespace Rz
