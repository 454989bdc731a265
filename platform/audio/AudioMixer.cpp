/*
 * Holds a linear gain for each output group and reaches it by two names: SetFloat and GetFloat go
 * by the exposed parameter, GroupGain by the group a source names as its output. The module
 * multiplies that gain into the voices it starts or refreshes. Main() finds the mixer through the
 * current engine, so its pointer lasts only as long as that engine's audio module.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Rz {

AudioMixer::AudioMixer() {
    groups_.push_back({"Music", "MusicVolume", 1});
    groups_.push_back({"SFX", "SFXVolume", 1});
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    for (auto& g : groups_) {
        if (g.parameter != parameter) continue;
        // Infinity is refused like NaN, and the old gain stays.
        if (!std::isfinite(value)) {
            Log::Warning("AudioMixer: ignored a non-numeric value for \"" + g.parameter + "\"");
            return false;
        }
        float gain = value < 0 ? 0 : value;
        if (gain != g.gain) {
            g.gain = gain;
            ++version_;
        }
        return true;
    }
    Log::Warning("AudioMixer: no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
}

// Leaves `value` untouched when the parameter is unknown.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (auto& g : groups_)
        if (g.parameter == parameter) {
            value = g.gain;
            return true;
        }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    for (auto& g : groups_)
        if (g.name == group) return g.gain;
    return 1;
}

AudioMixer* AudioMixer::Main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto* m = e->FindModule<AudioModule>();
    return m ? &m->Mixer() : nullptr;
}

}  // namespace Rz
