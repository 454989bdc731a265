#pragma once
// Plays voices through an SDL audio device. The device callback mixes on SDL's audio thread;
// what crosses over is the shared, immutable clip samples and a small voice table under a mutex
// that the main thread holds only to copy a few numbers in.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Rz {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the device of the driver SDL picks (SDL_AUDIODRIVER is honoured). If that fails it
    // tries SDL's "dummy" driver; nullptr when neither opens. Failures are logged.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    const char* Name() const override { return "sdl"; }
    void StartVoice(uint64_t id, ClipPtr clip, double startSeconds,
                    const VoiceParams& params) override;
    void UpdateVoice(uint64_t id, const VoiceParams& params) override;
    void StopVoice(uint64_t id) override;
    void SetGlobalPause(bool paused) override;

    // The SDL driver in use ("pulseaudio", "dummy", "disk", ...).
    const char* DriverName() const;
    int DeviceRate() const { return rate_; }

  private:
    struct Voice {
        uint64_t id;
        ClipPtr clip;
        double position;  // in clip samples
        float gain;       // gain reached at the end of the last buffer
        VoiceParams params;
    };

    SdlAudioBackend() = default;
    bool OpenDevice();
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, int frames);

    uint32_t device_ = 0;
    bool ownsAudioInit_ = false;  // SDL_AudioInit called directly (the dummy fallback)
    bool ownsSubsystem_ = false;
    int rate_ = AudioClip::kSampleRate;
    int channels_ = 2;
    std::mutex mutex_;
    std::vector<Voice> voices_;  // guarded by mutex_
    bool paused_ = false;        // guarded by mutex_
    std::vector<float> mono_;    // audio thread only
};

}  // namespace Rz
