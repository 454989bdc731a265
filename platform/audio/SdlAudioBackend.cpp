/*
 * Mixes clips in software and feeds the result to an SDL device. The main thread edits the voice
 * table under mutex_; SDL's thread enters through Callback, has Mix sum the voices into one mono
 * buffer under the same mutex, and copies that buffer to every channel. A one-shot voice that has
 * played out stays in the table, silent, until StopVoice removes it.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"

namespace Rz {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        b->ownsSubsystem_ = true;
        if (b->OpenDevice()) return b;
        Log::Warning(std::string("Audio: could not open the sound device (") + SDL_GetError() +
                     "); using the silent dummy driver");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // b goes on to the dummy attempt; with the flag left set, its destructor would quit the
        // subsystem a second time.
        b->ownsSubsystem_ = false;
    } else {
        Log::Warning(std::string("Audio: SDL audio did not start (") + SDL_GetError() +
                     "); using the silent dummy driver");
    }
    if (SDL_AudioInit("dummy") == 0) {
        b->ownsAudioInit_ = true;
        if (b->OpenDevice()) return b;
        SDL_AudioQuit();
        b->ownsAudioInit_ = false;
    }
    Log::Warning(std::string("Audio: no SDL audio device at all (") + SDL_GetError() +
                 "); sound is off");
    return nullptr;
}

bool SdlAudioBackend::OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // Let SDL convert anything but the rate and channel count; those we follow ourselves.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return false;
    rate_ = have.freq > 0 ? have.freq : AudioClip::kSampleRate;
    channels_ = have.channels > 0 ? have.channels : 2;
    Log::Info(std::string("Audio: playing through SDL driver \"") + DriverName() + "\" at " +
              std::to_string(rate_) + " Hz");
    // SDL opens a device paused, so rate_ and channels_ are settled before the callback first
    // reads them.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closed first: once this returns the callback runs no more, and the voices and the mutex can
    // go.
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (ownsAudioInit_) SDL_AudioQuit();
}

const char* SdlAudioBackend::DriverName() const {
    const char* n = SDL_GetCurrentAudioDriver();
    return n ? n : "none";
}

void SdlAudioBackend::StartVoice(uint64_t id, ClipPtr clip, double startSeconds,
                                 const VoiceParams& params) {
    // Keeps null clips out of the table, since Mix dereferences v.clip without a check.
    if (!clip || clip->SampleCount() == 0) return;
    // The gain starts at its target, so a new voice does not fade in over its first buffer.
    Voice v{id, std::move(clip), startSeconds * AudioClip::kSampleRate, params.gain, params};
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
}

void SdlAudioBackend::UpdateVoice(uint64_t id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id) v.params = params;
}

void SdlAudioBackend::StopVoice(uint64_t id) {
    ClipPtr dropped;  // freed outside the lock
    // Declared after dropped and so destroyed before it: the mutex is free again by the time the
    // clip may be released.
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](auto& v) { return v.id == id; });
    if (it != voices_.end()) {
        dropped = std::move(it->clip);
        voices_.erase(it);
    }
}

void SdlAudioBackend::SetGlobalPause(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    // One frame holds one float per channel: 8192 bytes in stereo are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * b->channels_);
    // Mix adds to this buffer and returns early while paused, so the zeros are also what makes a
    // pause silent.
    b->mono_.assign(static_cast<size_t>(frames), 0.f);
    b->Mix(b->mono_.data(), frames);
    auto* out = reinterpret_cast<float*>(stream);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < b->channels_; ++c)
            out[i * b->channels_ + c] = b->mono_[static_cast<size_t>(i)];
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (paused_ || frames <= 0) return;
    // Clip samples to advance per output frame at pitch 1; a device at twice the clip rate gives
    // 0.5.
    const double rateRatio = static_cast<double>(AudioClip::kSampleRate) / rate_;
    for (auto& v : voices_) {
        const auto& s = v.clip->Samples();
        const double n = static_cast<double>(s.size());
        if (v.params.paused || v.position >= n) continue;
        // A negative pitch counts as 0, which holds the voice at its position instead of running
        // it backwards.
        const double step = std::max(0.f, v.params.pitch) * rateRatio;
        // Gain moves to its target over the buffer: no zipper noise when volumes fade.
        const float g0 = v.gain, g1 = v.params.gain;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.params.loop) break;
                // Keeps the overshoot so the loop stays in time: with 100 samples, position 100.5
                // becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            // The neighbour to interpolate towards. After the last sample a loop takes the first
            // one; a one-shot repeats its last.
            const size_t k1 = k + 1 < s.size() ? k + 1 : (v.params.loop ? 0 : k);
            const float sample = s[k] + (s[k1] - s[k]) * frac;
            // Reaches g1 exactly on the last frame: going from 0 to 1 over 1024 frames, frame 511
            // gets 0.5.
            const float g = g0 + (g1 - g0) * (static_cast<float>(i + 1) / frames);
            out[i] += sample * g;
            v.position += step;
        }
        v.gain = g1;
    }
    // Several voices can add up beyond full scale, so the sum is clipped after all of them are in.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace Rz
