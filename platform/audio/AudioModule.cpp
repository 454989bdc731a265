/*
 * Tracks the sources that have voices, moves their play positions on and tells the backend what
 * changed. A source starts a voice here and gets an id; BeginFrame advances the clocks and ends
 * voices that ran out, and EndFrame sends the parameters that differ from those last sent. The
 * source and the module share the voice state: the source holds the ids, the module holds a raw
 * pointer to the source, so a source must be forgotten before it dies.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Rz {

namespace {
std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Sdl)
        if (auto sdl = SdlAudioBackend::Open()) return sdl;
    return std::make_unique<NullAudioBackend>();
}
}  // namespace

AudioModule::AudioModule(AudioBackendKind kind) : AudioModule(MakeBackend(kind)) {
    // A device that is heard gets its clips built in the background once the first frame is
    // out, rather than at start or on a frame that plays one.
    preloadClips_ = kind == AudioBackendKind::Sdl;
}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // Listeners that went live before the module was added still count.
    if (Engine::TryCurrent())
        for (auto* l : FindObjectsOfType<AudioListener>())
            if (l->IsActiveAndEnabled()) ++listeners_;
}

// Sources may outlive the module, so their ids are cleared. Ids start at 1 in each module, and a
// stale one could otherwise stop some other source's voice in a later module.
AudioModule::~AudioModule() {
    if (preloadStarted_) ClipLibrary::StopPreload();
    for (auto* s : sources_) {
        s->voice_ = 0;
        s->oneShots_.clear();
    }
}

void AudioModule::SetGlobalPause(bool paused) {
    globalPause_ = paused;
    backend_->SetGlobalPause(paused);
}

// A muted or unheard source gets gain 0 but keeps its pitch, so its position moves on and it comes
// back in the right place. For example, volume 0.5 in a group at 0.4 with scale 1 gives 0.2. A
// non-finite volume counts as 0, a non-finite pitch as 1.
VoiceParams AudioModule::ParamsFor(const AudioSource& s, float volumeScale) const {
    VoiceParams p;
    const bool heard = listeners_ > 0 && !s.mute;
    const float volume = std::clamp(std::isfinite(s.volume) ? s.volume : 0.f, 0.f, 1.f);
    p.gain = heard ? volume * volumeScale * mixer_.GroupGain(s.output) : 0.f;
    p.pitch = std::clamp(std::isfinite(s.pitch) ? s.pitch : 1.f, 0.f, 3.f);
    p.loop = s.loop;
    p.paused = s.paused_;
    return p;
}

uint64_t AudioModule::StartVoice(AudioSource& source, const ClipPtr& clip, double at,
                                 float volumeScale) {
    const uint64_t id = nextVoice_++;
    VoiceParams p = ParamsFor(source, volumeScale);
    backend_->StartVoice(id, clip, at, p);
    sent_[id] = p;
    // One entry per source, however many voices it has; a duplicate would advance its clock twice
    // a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
    return id;
}

void AudioModule::StopVoice(uint64_t id) {
    // Id 0 means "no voice", so callers can pass an id without checking it.
    if (id == 0) return;
    backend_->StopVoice(id);
    sent_.erase(id);
}

void AudioModule::Forget(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

// Stops and forgets a source even if its own OnDestroy did so already; the second time finds no
// ids and no entry. The cast needs the object to be still a whole AudioSource.
void AudioModule::OnComponentDestroyed(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) {
        s->StopVoices();
        Forget(*s);
    }
}

void AudioModule::ListenerChanged(int delta) {
    listeners_ = std::max(0, listeners_ + delta);
    // Warns once per crowding: going from 1 to 2 listeners logs, 2 to 3 does not, and falling back
    // to 1 arms the warning again.
    if (listeners_ > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("Audio: there are " + std::to_string(listeners_) +
                     " audio listeners in the scene; only one hears");
    }
    if (listeners_ <= 1) warnedListeners_ = false;
}

void AudioModule::BeginFrame() {
    if (globalPause_) return;
    const double dt = Time::UnscaledDeltaTime();
    // A copy, because Forget erases from sources_ inside the loop.
    auto sources = sources_;
    for (auto* s : sources) {
        if (s->voice_ && s->playing_ && !s->paused_) {
            const double length = s->clip_ ? s->clip_->Length() : 0.0;
            s->time_ += dt * ParamsFor(*s).pitch;
            if (s->time_ >= length) {
                // Wrapping keeps the overshoot: 5.01 s into a 5 s loop becomes 0.01 s. An empty
                // clip ends even when looping, since fmod by 0 gives NaN.
                if (s->loop && length > 0) {
                    s->time_ = std::fmod(s->time_, length);
                } else {
                    StopVoice(s->voice_);
                    s->voice_ = 0;
                    s->playing_ = false;
                    s->time_ = 0;
                }
            }
        }
        auto& shots = s->oneShots_;
        for (auto& o : shots) {
            if (s->paused_) continue;
            o.time += dt * ParamsFor(*s).pitch;
            if (o.time >= o.clip->Length()) {
                StopVoice(o.voice);
                // Only marked here and erased after the loop, so the iteration stays valid.
                o.voice = 0;
            }
        }
        shots.erase(std::remove_if(shots.begin(), shots.end(), [](auto& o) { return !o.voice; }),
                    shots.end());
        if (!s->voice_ && shots.empty()) Forget(*s);
    }
}

void AudioModule::Refresh(bool force) {
    auto update = [&](uint64_t id, const VoiceParams& p) {
        auto it = sent_.find(id);
        if (!force && it != sent_.end() && it->second == p) return;
        backend_->UpdateVoice(id, p);
        sent_[id] = p;
    };
    for (auto* s : sources_) {
        if (s->voice_) update(s->voice_, ParamsFor(*s));
        for (auto& o : s->oneShots_) {
            VoiceParams p = ParamsFor(*s, o.volumeScale);
            // A one-shot plays once even on a looping source. StartVoice sent the source's own
            // flag, so the difference from sent_ makes `update` pass this on.
            p.loop = false;
            update(o.voice, p);
        }
    }
}

void AudioModule::EndFrame() {
    // Runs after the frame's changes, so several changes to one source reach the backend as one
    // update.
    Refresh(false);
    if (preloadClips_ && !preloadStarted_) {
        preloadStarted_ = true;
        ClipLibrary::PreloadInBackground();
    }
}

}  // namespace Rz
