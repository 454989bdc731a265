#pragma once
// Plays clips: one main clip (loop, volume, pitch, mute, play on awake, output group "Music" or
// "SFX") plus fire-and-forget one-shots. Playback runs on real time, unaffected by the time
// scale, and holds still while the listener's global pause is on. Without an audio module in
// the engine the source keeps its state but nothing is heard.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace Rz {

class AudioModule;

class AudioSource final : public Behaviour {
    RZ_COMPONENT(AudioSource)

    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // Mixer group the source plays through: "Music", "SFX", or "" for the master output.
    std::string output = "SFX";

    template <class V>
    void Fields(V& v) {
        v("clip", clipName_);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("mute", mute);
        v("playOnAwake", playOnAwake);
        v("output", output);
    }

    // The clip; a clip named in a scene file is looked up in the clip library on first use.
    ClipPtr Clip() const;
    // Another clip stops the one playing (call Play for the new one).
    void SetClip(ClipPtr clip);

    // From the start of the clip (again, if it was playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source is playing; Stop() ends it too.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1);
    // Playing and not paused.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float Time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioModule;
    struct OneShot {
        uint64_t voice;
        ClipPtr clip;
        float volumeScale;
        double time;
    };
    AudioModule* Module() const;
    void StartVoice();
    void StopVoices();

    std::string clipName_;
    mutable ClipPtr clip_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace Rz
