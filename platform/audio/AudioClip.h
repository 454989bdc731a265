#pragma once
// A sound asset: mono float samples at 44.1 kHz with a name. Clips are shared and immutable, so
// the mixing thread can read their samples while the game drops its last handle.

#include <memory>
#include <string>
#include <vector>

namespace Rz {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    int SampleCount() const { return static_cast<int>(samples_.size()); }
    // Seconds.
    float Length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  private:
    std::string name_;
    std::vector<float> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Rz
