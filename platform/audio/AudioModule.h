#pragma once
// The audio subsystem of an engine: the mixer, the backend that is heard (SDL or null), the
// sources that are playing and the global pause. It keeps each source's play position on the
// engine's real-time clock, so what "is playing" is the same headless and windowed; the backend
// only renders. Add it once: engine.AddModule(std::make_unique<AudioModule>()).

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/EngineModule.h"

namespace Rz {

class AudioSource;

enum class AudioBackendKind { Sdl, Null };

class AudioModule final : public EngineModule {
  public:
    // Sdl falls back to SDL's dummy driver, then to the null backend, when no device opens.
    explicit AudioModule(AudioBackendKind kind = AudioBackendKind::Sdl);
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    AudioMixer& Mixer() { return mixer_; }
    AudioBackend& Backend() { return *backend_; }
    template <class B>
    B* BackendAs() {
        return dynamic_cast<B*>(backend_.get());
    }

    void SetGlobalPause(bool paused);
    bool GlobalPause() const { return globalPause_; }
    // Live, enabled listeners.
    int ListenerCount() const { return listeners_; }

    // The effective parameters the backend gets for a source (and a one-shot volume scale).
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale = 1) const;

    void BeginFrame() override;
    void EndFrame() override;
    void OnComponentDestroyed(Component& c) override;

  private:
    friend class AudioSource;
    friend class AudioListener;
    uint64_t StartVoice(AudioSource& source, const ClipPtr& clip, double at, float volumeScale);
    void StopVoice(uint64_t id);
    void Forget(AudioSource& source);
    void ListenerChanged(int delta);
    void Refresh(bool force);

    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;  // sources with at least one voice
    std::unordered_map<uint64_t, VoiceParams> sent_;
    uint64_t nextVoice_ = 1;
    int listeners_ = 0;
    bool warnedListeners_ = false;
    bool globalPause_ = false;
    bool preloadClips_ = false;
    bool preloadStarted_ = false;
};

}  // namespace Rz
