#pragma once
// The mixer: output groups ("Music", "SFX") with linear gains (1 = full), and the exposed
// parameters "MusicVolume" and "SFXVolume" that set them by name. Main thread only: the module
// folds the gains into each voice before handing it to the backend.

#include <string>
#include <string_view>
#include <vector>

namespace Rz {

class AudioMixer {
  public:
    AudioMixer();

    // Sets an exposed parameter; false (and a warning) for an unknown name or a value that is
    // not a number. Negative gains are taken as silence.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    // Gain of an output group; "" or an unknown group is the master output at 1.
    float GroupGain(std::string_view group) const;
    // Bumped whenever a gain changes, so the module knows to refresh its voices.
    unsigned Version() const { return version_; }

    // The mixer of the current engine's audio module, or nullptr without one.
    static AudioMixer* Main();

  private:
    struct Group {
        std::string name;
        std::string parameter;
        float gain = 1;
    };
    std::vector<Group> groups_;
    unsigned version_ = 0;
};

}  // namespace Rz
