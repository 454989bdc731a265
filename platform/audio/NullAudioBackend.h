#pragma once
// A backend that plays nothing and remembers everything: the voices now sounding with their
// parameters, and the history of starts and stops, so tests can assert what was heard.

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Rz {

class NullAudioBackend final : public AudioBackend {
  public:
    struct Voice {
        uint64_t id = 0;
        ClipPtr clip;
        double startSeconds = 0;
        VoiceParams params;
    };
    struct Event {
        enum class Kind { Start, Stop } kind;
        uint64_t id;
        std::string clip;
    };

    const char* Name() const override { return "null"; }
    void StartVoice(uint64_t id, ClipPtr clip, double startSeconds,
                    const VoiceParams& params) override;
    void UpdateVoice(uint64_t id, const VoiceParams& params) override;
    void StopVoice(uint64_t id) override;
    void SetGlobalPause(bool paused) override { globalPause_ = paused; }

    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* FindVoice(uint64_t id) const;
    // The sounding voice of the clip named `clip`, or nullptr.
    const Voice* FindVoice(const std::string& clip) const;
    const std::vector<Event>& History() const { return history_; }
    // How many times a clip of that name was started.
    int StartCount(const std::string& clip) const;
    bool GlobalPause() const { return globalPause_; }
    void ClearHistory() { history_.clear(); }

  private:
    std::vector<Voice> voices_;
    std::vector<Event> history_;
    bool globalPause_ = false;
};

}  // namespace Rz
