#pragma once
// A small sound synthesizer for the clips the game generates at start-up: tones (sine, square,
// triangle, saw) with pitch glides, filtered noise, envelopes and a one-pole filter, summed into
// a mono buffer. A looping buffer wraps every sound around its end, so a loop has no seam.

#include <cstdint>
#include <vector>

namespace Rz {

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay to a sustain level, and release at the end of the note (seconds; 0..1 level).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.05f;
    // Level at `t` seconds into a note lasting `length` seconds.
    float At(float t, float length) const;
};

class Synth {
  public:
    // `seconds` long; a looping buffer wraps sounds that run past its end to its start.
    Synth(float seconds, bool looping = false);

    // A tone from `start` for `length` seconds, gliding from `freq` to `freqEnd` (Hz).
    void Tone(float start, float length, float freq, float freqEnd, Wave wave, float amp,
              const Envelope& env);
    void Tone(float start, float length, float freq, Wave wave, float amp, const Envelope& env) {
        Tone(start, length, freq, freq, wave, amp, env);
    }
    // Noise through a low-pass whose cutoff glides from `cutoff` to `cutoffEnd` (Hz), then a
    // high-pass at `highPass` Hz (0: none).
    void Noise(float start, float length, float amp, const Envelope& env, float cutoff,
               float cutoffEnd, float highPass = 0);
    // A simple echo: the buffer fed back on itself after `delay` seconds at `feedback`.
    void Echo(float delay, float feedback, int repeats);
    void LowPass(float cutoff);
    // Scales the buffer so its loudest sample is `peak`.
    void Normalize(float peak);

    std::vector<float> Take() { return std::move(buf_); }
    const std::vector<float>& Samples() const { return buf_; }

  private:
    void Add(long index, float value);
    float NextNoise();

    std::vector<float> buf_;
    bool looping_;
    uint32_t seed_ = 0x12345678u;
};

// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(int midi);

}  // namespace Rz
