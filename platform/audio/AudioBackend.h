#pragma once
// Where voices are heard. The module decides what plays and for how long (on the game's clock,
// so headless runs stay deterministic); a backend only renders the voices it is told about.
// Every call comes from the main thread.

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Rz {

struct VoiceParams {
    float gain = 1;   // source volume x group gain x audible listener; 0 when muted
    float pitch = 1;  // playback rate
    bool loop = false;
    bool paused = false;  // the source is paused (global pause is separate)

    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // Starts `clip` at `startSeconds` into it; `id` is new for every start.
    virtual void StartVoice(uint64_t id, ClipPtr clip, double startSeconds,
                            const VoiceParams& params) = 0;
    virtual void UpdateVoice(uint64_t id, const VoiceParams& params) = 0;
    virtual void StopVoice(uint64_t id) = 0;
    // Everything holds still and is silent while paused.
    virtual void SetGlobalPause(bool paused) = 0;
};

}  // namespace Rz
