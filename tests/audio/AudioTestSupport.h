#pragma once
// An engine with the null audio backend and a live listener, and clips of known length.

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace Rz::Test {

inline ClipPtr SilentClip(const char* name, float seconds) {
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
        s->SetClip(std::move(clip));
        return *s;
    }
};

}  // namespace Rz::Test
