/*
 * Registers AudioSource and AudioListener by type; a further audio component would need its own
 * call here.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Rz {

void RegisterAudioComponents() {
    RegisterComponent<AudioSource>();
    RegisterComponent<AudioListener>();
}

}  // namespace Rz
