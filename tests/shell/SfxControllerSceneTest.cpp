// The sound controller as a scene file authors it, heard through SDL's disk driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneManager.h"
#include "platform/serialize/SceneFiles.h"
#include "shell/Lumo_SFXController.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using VornikInteractive::Lumo::Generic::SoundType;

// Object 2 refers to ids 3 and 4, which are its own children and come later in the text, so
// references can only be resolved once the objects exist. playOnAwake is off for both sources, so
// that sound starts only when the test asks for it.
constexpr const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Ears", "components": [ { "type": "AudioListener" } ] },
  { "id": 2, "name": "SoundController",
    "components": [ { "type": "Lumo_SFXController", "fields": {
        "MenusMusicVolume": 0.8, "GamePlayVolume": 0.6, "ButtonPress": { "name": "ButtonPress" },
        "BGAudioSource": { "ref": 3 }, "SFXAudioSource": { "ref": 4 } } } ],
    "children": [
      { "id": 3, "name": "Music", "components": [ { "type": "AudioSource",
          "fields": { "loop": true, "output": "Music", "playOnAwake": false } } ] },
      { "id": 4, "name": "SFX", "components": [ { "type": "AudioSource",
          "fields": { "output": "SFX", "playOnAwake": false } } ] } ] } ] })";

// Runs the game against a driver that writes the mixed sound to a file, then reads the samples
// back and measures their loudness and peak.
TEST(SfxControllerScene, AHeadlessRunWritesAudibleMusicAndEffects) {
    Rz::RegisterAudioComponents();
    Lumo_SFXController::Register();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("rerizor-sfx-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the scene is complete on disk
    // before it is loaded.
    std::ofstream(dir / "AudioCheck.json") << kScene;
    const auto pcmPath = dir / "out.raw";
    {
        // Both variables must be set before the audio module is created, because SDL takes the
        // driver and the output path from the environment.
        Rz::Test::EnvVar driver("SDL_AUDIODRIVER", "disk");
        Rz::Test::EnvVar file("SDL_DISKAUDIOFILE", pcmPath.c_str());
        Rz::Engine engine;
        Rz::HeadlessRunner runner(engine);
        auto& audio = engine.AddModule(std::make_unique<Rz::AudioModule>());
        ASSERT_NE(audio.BackendAs<Rz::SdlAudioBackend>(), nullptr);
        Rz::SceneManager::SetSource(std::make_shared<Rz::SceneFiles>(dir.string()));
        ASSERT_TRUE(Rz::SceneManager::LoadScene("AudioCheck"));
        auto* sfx = Lumo_SFXController::Instance();
        ASSERT_NE(sfx, nullptr);
        ASSERT_EQ(sfx->BGAudioSource->GetGameObject().Name(), "Music");
        EXPECT_FLOAT_EQ(sfx->MenusMusicVolume, 0.8f);
        sfx->Initialize();
        sfx->PlayMusicLoop(SoundType::MenusMusic);
        // Three seconds of game, paced so the device (which writes in real time) keeps up.
        for (int i = 0; i < 180; ++i) {
            // Plays six effects over the loop, at frames 0, 30, 60, 90, 120 and 150.
            if (i % 30 == 0) sfx->PlaySingleSFX(SoundType::ButtonPressed);
            runner.RunFrames(1);
            // 180 sleeps of 6 ms hold the loop for at least 1.08 seconds of wall time.
            std::this_thread::sleep_for(std::chrono::milliseconds(6));
        }
        EXPECT_TRUE(sfx->BGAudioSource->IsPlaying());
    }
    // The block above has ended the engine's life, so the output no longer grows while it is read.
    // The data is taken as bare floats; an incomplete last sample fails the read and is dropped.
    std::ifstream in(pcmPath, std::ios::binary);
    std::vector<float> pcm;
    float f;
    while (in.read(reinterpret_cast<char*>(&f), sizeof f))
        pcm.push_back(f);
    std::filesystem::remove_all(dir);
    // Asks for more than 22050 samples and leaves the test otherwise, which also keeps the mean
    // below from dividing by zero.
    ASSERT_GT(pcm.size(), 44100u / 2);
    double sum = 0;
    float peak = 0;
    for (float s : pcm) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(s));
    }
    // The root mean square tells sound from silence: all-zero samples give 0, and a steady level
    // of 0.1 would give 0.1.
    EXPECT_GT(std::sqrt(sum / pcm.size()), 0.02);
    EXPECT_LE(peak, 1.f);
}

TEST(SfxControllerScene, TheCrossFadeCarriesOnThroughASceneLoad) {
    Rz::RegisterAudioComponents();
    Lumo_SFXController::Register();
    const auto dir =
        std::filesystem::temp_directory_path() / ("rerizor-sfx-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "LoadingScreen.json") << R"({ "objects": [
        { "id": 1, "name": "Ears", "components": [ { "type": "AudioListener" } ] } ] })";
    // An empty scene, so a controller or music found after the load must have been carried over.
    std::ofstream(dir / "Prototype.json") << R"({ "objects": [] })";
    {
        Rz::Engine engine;
        Rz::HeadlessRunner runner(engine);
        engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Null));
        Rz::SceneManager::SetSource(std::make_shared<Rz::SceneFiles>(dir.string()));
        ASSERT_TRUE(Rz::SceneManager::LoadScene("LoadingScreen"));
        auto* sfx = Rz::GameObject::Create("SoundController").AddComponent<Lumo_SFXController>();
        sfx->GamePlayVolume = 0.5f;
        sfx->PlayMusicLoop(SoundType::MenusMusic);
        sfx->CrossFadeMusicLoop(SoundType::GamePlayMusic);
        // Each half of the fade takes about 0.5 seconds, so the load at 0.2 falls while the old
        // clip is still fading. The further second ends at 1.2, past the end of the fade at 1.0.
        runner.RunSeconds(0.2);
        Rz::SceneManager::LoadScene("Prototype");
        runner.RunSeconds(1.0);
        ASSERT_EQ(Lumo_SFXController::Instance(), sfx);
        EXPECT_EQ(sfx->BGAudioSource->Clip()->Name(), "GamePlayMusic");
        EXPECT_FLOAT_EQ(sfx->BGAudioSource->volume, 0.5f);
        EXPECT_TRUE(sfx->BGAudioSource->IsPlaying());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
