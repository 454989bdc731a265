/*
 * Builds sounds by adding tones and noise sample by sample into one float buffer. Tone and Noise
 * shape their samples with an Envelope and write through Add, which wraps or drops positions
 * outside the buffer; Echo, LowPass and Normalize then work on the whole buffer as it stands, so
 * the order of calls changes the result. Normalize belongs near the end, since later additions can
 * exceed its peak.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace Rz {

namespace {
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530717958647692f;

float OnePoleCoefficient(float cutoff) {
    // The limits keep the filter coefficient above 0 and below 1 (about 0.94 at the upper one), so
    // the filter stays stable.
    cutoff = std::clamp(cutoff, 10.f, kRate * 0.45f);
    return 1.f - std::exp(-kTwoPi * cutoff / kRate);
}
}  // namespace

float NoteHz(int midi) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz.
    return 440.f * std::pow(2.f, (static_cast<float>(midi) - 69.f) / 12.f);
}

float Envelope::At(float t, float length) const {
    if (t < 0 || t > length) return 0;
    float level;
    if (attack > 0 && t < attack) {
        level = t / attack;
    } else {
        // With sustain 0.5, the level one `decay` after the attack is 0.5 + 0.5 * exp(-4.6), about
        // 0.505. A decay of 0 holds full level and leaves sustain unused.
        const float d = t - attack;
        // 4.6 time constants: the decay is within 1% of the sustain level after `decay`.
        level = decay > 0 ? sustain + (1 - sustain) * std::exp(-d / decay * 4.6f) : 1.f;
    }
    // Release multiplies whatever level the attack or decay has reached, so the note ends at 0
    // even when it is too short to finish decaying.
    const float untilEnd = length - t;
    if (release > 0 && untilEnd < release) level *= untilEnd / release;
    return level;
}

// The buffer has at least one sample, which keeps the modulo in Add from dividing by zero.
Synth::Synth(float seconds, bool looping)
    : buf_(static_cast<size_t>(std::max(1.f, std::round(seconds * kRate))), 0.f),
      looping_(looping) {}

void Synth::Add(long index, float value) {
    const long n = static_cast<long>(buf_.size());
    if (looping_) {
        // The remainder keeps the sign of a negative index: with n = 100, -3 stays -3 and then
        // becomes 97.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    buf_[static_cast<size_t>(index)] += value;
}

float Synth::NextNoise() {
    // Unsigned overflow wraps by definition, and the seed is fixed, so a given series of calls
    // yields the same noise on each run.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 2^24 - 1, map to -1 up to just under 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 23) - 1.f;
}

void Synth::Tone(float start, float length, float freq, float freqEnd, Wave wave, float amp,
                 const Envelope& env) {
    const long first = static_cast<long>(std::lround(start * kRate));
    const long count = static_cast<long>(std::lround(length * kRate));
    // Phase is summed from the momentary frequency, so a glide bends the pitch without jumps in
    // the waveform.
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = freq + (freqEnd - freq) * (static_cast<float>(i) / std::max(1L, count));
        const float p = static_cast<float>(phase - std::floor(phase));
        float s;
        switch (wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * p);
                break;
            case Wave::Square:
                s = p < 0.5f ? 0.6f : -0.6f;
                break;
            case Wave::Triangle:
                // Falls from 1 at p = 0 to -1 at p = 0.5 and climbs back.
                s = 4.f * std::abs(p - 0.5f) - 1.f;
                break;
            default:
                s = (2.f * p - 1.f) * 0.7f;
                break;
        }
        Add(first + i, s * amp * env.At(t, length));
        phase += f / kRate;
    }
}

void Synth::Noise(float start, float length, float amp, const Envelope& env, float cutoff,
                  float cutoffEnd, float highPass) {
    const long first = static_cast<long>(std::lround(start * kRate));
    const long count = static_cast<long>(std::lround(length * kRate));
    float low = 0, lowForHigh = 0;
    const float hp = highPass > 0 ? OnePoleCoefficient(highPass) : 0.f;
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float c =
            cutoff + (cutoffEnd - cutoff) * (static_cast<float>(i) / std::max(1L, count));
        low += OnePoleCoefficient(c) * (NextNoise() - low);
        float s = low;
        if (highPass > 0) {
            lowForHigh += hp * (s - lowForHigh);
            // Subtracting the signal's own low-passed part leaves the highs.
            s -= lowForHigh;
        }
        Add(first + i, s * amp * env.At(t, length));
    }
}

void Synth::Echo(float delay, float feedback, int repeats) {
    const long d = static_cast<long>(std::lround(delay * kRate));
    if (d <= 0) return;
    // Repeats are taken from a copy, so they do not echo one another: feedback 0.5 gives 0.5,
    // 0.25, 0.125. In a buffer that does not loop, what falls past the end is lost.
    const std::vector<float> dry = buf_;
    float gain = 1;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (size_t i = 0; i < dry.size(); ++i)
            Add(static_cast<long>(i) + d * r, dry[i] * gain);
    }
}

void Synth::LowPass(float cutoff) {
    const float a = OnePoleCoefficient(cutoff);
    float y = 0;
    // A loop is filtered twice round so the filter state at its start is the one its end
    // leaves behind: the seam stays continuous.
    const int passes = looping_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The first of two passes just settles y; writing in both would filter the loop twice
        // over.
        const bool write = pass == passes - 1;
        for (auto& s : buf_) {
            const float next = y + a * (s - y);
            if (write) s = next;
            y = next;
        }
    }
}

void Synth::Normalize(float peak) {
    float m = 0;
    for (float s : buf_)
        m = std::max(m, std::abs(s));
    // A silent buffer stays as it is rather than being divided by a peak near zero.
    if (m <= 1e-9f) return;
    const float k = peak / m;
    for (auto& s : buf_)
        s *= k;
}

}  // namespace Rz
