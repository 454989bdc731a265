/*
 * Opens the SDL backend with drivers that need no sound hardware, chosen through SDL's environment
 * variables. One test checks the fallback when the driver name is unknown; the other plays a
 * looping clip through the whole engine into a raw file and measures how loud the result is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Log.h"
#include "tests/audio/AudioTestSupport.h"

namespace Rz::Test {
namespace {

TEST(SdlAudioBackend, AnUnknownDriverFallsBackToTheDummyOne) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    auto b = SdlAudioBackend::Open();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->DriverName(), "dummy");
    EXPECT_EQ(log.Count(LogLevel::Warning, "dummy driver"), 1);
}

TEST(SdlAudioBackend, HeadlessRunWritesAudibleSoundThroughTheDiskDriver) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("rerizor-disk-audio-" + std::to_string(::getpid()) + ".raw");
    {
        // The variables must be set before the backend opens. The block ends before the file is
        // read, so the engine and its audio module are gone and no longer writing by then.
        EnvVar driver("SDL_AUDIODRIVER", "disk");
        EnvVar file("SDL_DISKAUDIOFILE", path.c_str());
        Engine engine;
        HeadlessRunner runner(engine);
        auto& audio = engine.AddModule(std::make_unique<AudioModule>(AudioBackendKind::Sdl));
        ASSERT_NE(audio.BackendAs<SdlAudioBackend>(), nullptr);
        ASSERT_STREQ(audio.BackendAs<SdlAudioBackend>()->DriverName(), "disk");
        GameObject::Create("Ears").AddComponent<AudioListener>();
        auto* music = GameObject::Create("Music").AddComponent<AudioSource>();
        music->output = "Music";
        music->loop = true;
        music->SetClip(ClipLibrary::Find("MenusMusic"));
        music->Play();
        // The disk driver writes at the device's pace, so let real time pass with the frames.
        for (int i = 0; i < 45; ++i) {
            runner.RunFrames(1);
            // 45 frames with 16 ms of sleep give at least 720 ms of real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        EXPECT_TRUE(music->IsPlaying());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<float> pcm;
    float f;
    // Reads the file as bare floats with no header. A last piece shorter than one float ends the
    // loop and is dropped.
    while (in.read(reinterpret_cast<char*>(&f), sizeof f))
        pcm.push_back(f);
    std::filesystem::remove(path);
    // More than 11025 values are needed, so an empty or barely started file stops the test here,
    // before the mean below divides by the size.
    ASSERT_GT(pcm.size(), 44100u / 4);
    double sum = 0;
    for (float s : pcm)
        sum += static_cast<double>(s) * s;
    // The root mean square takes in the whole recording, so a single loud click in a silent file
    // would not pass.
    EXPECT_GT(std::sqrt(sum / pcm.size()), 0.02);
}

}  // namespace
}  // namespace Rz::Test
