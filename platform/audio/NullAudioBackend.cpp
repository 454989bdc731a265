/*
 * Stands in for a sound device with two records: a table of voices now sounding and a log of
 * starts and stops. Starting a voice adds to both; stopping it takes it out of the table but
 * leaves its log entries, so the history outlives the voices.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace Rz {

void NullAudioBackend::StartVoice(uint64_t id, ClipPtr clip, double startSeconds,
                                  const VoiceParams& params) {
    // Logged before the next line moves clip away and leaves it null.
    history_.push_back({Event::Kind::Start, id, clip ? clip->Name() : std::string()});
    voices_.push_back({id, std::move(clip), startSeconds, params});
}

void NullAudioBackend::UpdateVoice(uint64_t id, const VoiceParams& params) {
    for (auto& v : voices_)
        if (v.id == id) v.params = params;
}

void NullAudioBackend::StopVoice(uint64_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](auto& v) { return v.id == id; });
    // An unknown or already stopped id adds no Stop event.
    if (it == voices_.end()) return;
    history_.push_back({Event::Kind::Stop, id, it->clip ? it->clip->Name() : std::string()});
    voices_.erase(it);
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(uint64_t id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(const std::string& clip) const {
    for (auto& v : voices_)
        if (v.clip && v.clip->Name() == clip) return &v;
    return nullptr;
}

int NullAudioBackend::StartCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](auto& e) {
        return e.kind == Event::Kind::Start && e.clip == clip;
    }));
}

}  // namespace Rz
