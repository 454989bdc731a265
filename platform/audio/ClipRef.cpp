/*
 * Resolves a stored name through ClipLibrary on each call, so the caller holds a clip rather than
 * a name.
 */
#include "platform/audio/ClipRef.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace Rz {

ClipPtr ClipRef::Get() const {
    if (name.empty()) return nullptr;
    ClipPtr clip = ClipLibrary::Find(name);
    if (!clip) Log::Warning("Audio: no clip named \"" + name + "\"");
    return clip;
}

}  // namespace Rz
