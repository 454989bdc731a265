/*
 * Keeps the play state of one source and asks the audio module for the voices that sound it. Play
 * and SetTime set the position and start a fresh voice from it; the module then advances time_ and
 * clears playing_ when the clip runs out. Changes to volume, pitch or pause only alter fields,
 * which the module reads at the end of the frame. Voice id 0 means that none is running.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

AudioModule* AudioSource::Module() const {
    Engine* e = Engine::TryCurrent();
    auto* m = e ? e->FindModule<AudioModule>() : nullptr;
    // Shared by all sources, so the warning is logged once per run.
    static bool warned = false;
    if (!m && !warned) {
        warned = true;
        Log::Warning("AudioSource: the engine has no audio module; nothing is heard");
    }
    return m;
}

ClipPtr AudioSource::Clip() const {
    // A failed lookup is not remembered: the next call searches again and finds a clip added to
    // the library meanwhile.
    if (!clip_ && !clipName_.empty()) {
        clip_ = ClipLibrary::Find(clipName_);
        if (!clip_) Log::Warning("AudioSource: no clip named \"" + clipName_ + "\"");
    }
    return clip_;
}

void AudioSource::SetClip(ClipPtr clip) {
    // A new clip ends what the old one was playing; one-shots play on.
    if (clip != clip_ && playing_) {
        if (auto* m = Module()) m->StopVoice(voice_);
        voice_ = 0;
        playing_ = paused_ = false;
        time_ = 0;
    }
    clip_ = std::move(clip);
    // The name follows the clip, so Fields writes the clip now set.
    clipName_ = clip_ ? clip_->Name() : std::string();
}

void AudioSource::StartVoice() {
    auto* m = Module();
    if (!m) return;
    if (voice_) m->StopVoice(voice_);
    voice_ = 0;
    if (auto c = Clip()) voice_ = m->StartVoice(*this, c, time_, 1);
}

// Looks the module up itself rather than through Module(), which would log a warning when there is
// none.
void AudioSource::StopVoices() {
    Engine* e = Engine::TryCurrent();
    auto* m = e ? e->FindModule<AudioModule>() : nullptr;
    if (m) {
        m->StopVoice(voice_);
        for (auto& o : oneShots_)
            m->StopVoice(o.voice);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::Play() {
    if (!Clip()) {
        playing_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    StartVoice();
}

void AudioSource::Stop() {
    StopVoices();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

// Clamps to the clip, so 10 on a 5 s clip gives 5. A playing source restarts its voice there and
// stays paused if it was; on a stopped one, Play sets the position back to 0.
void AudioSource::SetTime(float seconds) {
    auto c = Clip();
    if (!c) return;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c->Length()));
    if (playing_) StartVoice();
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    if (!clip) return;
    auto* m = Module();
    if (!m) return;
    uint64_t id = m->StartVoice(*this, clip, 0, volumeScale);
    oneShots_.push_back({id, std::move(clip), volumeScale, 0});
}

void AudioSource::Awake() {
    Clip();
}

// Runs on each enable, not just the first; as OnDisable stops the source, the clip starts from its
// beginning again.
void AudioSource::OnEnable() {
    if (playOnAwake && Clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    StopVoices();
    Engine* e = Engine::TryCurrent();
    // The module keeps raw pointers, so this must happen before the source is gone.
    if (auto* m = e ? e->FindModule<AudioModule>() : nullptr) m->Forget(*this);
}

}  // namespace Rz
