/*
 * Gives the audio tests a scoped environment override, clips sized in seconds, and a fixture whose
 * engine, audio module and listener are built by member initializers, so the declaration order is
 * the set-up order and must be kept.
 */
#pragma once
// An engine with the null audio backend and a live listener, and clips of known length.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace Rz::Test {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old text is copied before setenv, which may invalidate the pointer from getenv. had_
        // tells a variable that was set but empty from one that was not set, so each is put back
        // as it was.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Held as a pointer and used again in the destructor, so the name must outlive this object; a
    // string literal does.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

inline ClipPtr SilentClip(const char* name, float seconds) {
    // The sample count is cut to a whole number, so a clip can be shorter than asked by less than
    // one sample.
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.f));
}

class AudioTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
    AudioModule& audio = engine.AddModule(std::make_unique<AudioModule>(AudioBackendKind::Null));
    NullAudioBackend& backend = *audio.BackendAs<NullAudioBackend>();
    GameObject& ears = []() -> GameObject& {
        auto& go = GameObject::Create("Ears");
        go.AddComponent<AudioListener>();
        return go;
    }();

    AudioSource& MakeSource(ClipPtr clip, const char* output = "SFX") {
        auto& go = GameObject::Create("Source");
        auto* s = go.AddComponent<AudioSource>();
        s->output = output;
        // The clip is set after the component has woken, so the source returned is not yet
        // playing.
        s->SetClip(std::move(clip));
        return *s;
    }
};

}  // namespace Rz::Test
