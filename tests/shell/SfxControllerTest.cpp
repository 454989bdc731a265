/*
 * Checks the sound controller against a null audio backend, which keeps count of clip starts and
 * exposes the playing voices and their gain. A test calls the controller, steps frames and
 * compares what the audio sources, the mixer and the backend hold. Music and effects have one
 * source each, so a new clip takes the place of the old one on its source. The cross-fade tests
 * also sample the music volume over time and compare it with the real clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/SaveData.h"
#include "interfaces/ISoundService.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ShellServices.h"

namespace {

using VornikInteractive::Lumo::Generic::SoundType;

// Members initialise in the order written, and the controller must come last: once added it
// already has its two sources and the mixer of the audio module, which the first test checks.
class SfxControllerTest : public ::testing::Test {
  protected:
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
    Rz::AudioModule& audio =
        engine.AddModule(std::make_unique<Rz::AudioModule>(Rz::AudioBackendKind::Null));
    Rz::NullAudioBackend& backend = *audio.BackendAs<Rz::NullAudioBackend>();
    Lumo_SFXController& sfx = [this]() -> Lumo_SFXController& {
        Rz::GameObject::Create("Ears").AddComponent<Rz::AudioListener>();
        return *Rz::GameObject::Create("SoundController").AddComponent<Lumo_SFXController>();
    }();

    Rz::AudioSource& Music() { return *sfx.BGAudioSource; }
    Rz::AudioSource& Effects() { return *sfx.SFXAudioSource; }
};

TEST_F(SfxControllerTest, IsThePersistentInstanceWithItsOwnSources) {
    EXPECT_EQ(Lumo_SFXController::Instance(), &sfx);
    ASSERT_TRUE(sfx.BGAudioSource);
    ASSERT_TRUE(sfx.SFXAudioSource);
    EXPECT_TRUE(Music().loop);
    EXPECT_EQ(Music().output, "Music");
    EXPECT_EQ(Effects().output, "SFX");
    EXPECT_EQ(sfx.SoundMixer, &audio.Mixer());
}

TEST_F(SfxControllerTest, MenuLoopStartsOnceUntilStopped) {
    sfx.MenusMusicVolume = 0.6f;
    sfx.PlayMusicLoop(SoundType::MenusMusic);
    runner.RunFrames(5);
    // Starting the menu loop sets Initialized, and while it is set a second call changes nothing,
    // so the start count stays at 1. StopMusicLoop clears the flag, and the next call starts the
    // clip again.
    sfx.PlayMusicLoop(SoundType::MenusMusic);
    runner.RunFrames(5);
    EXPECT_EQ(backend.StartCount("MenusMusic"), 1);
    EXPECT_TRUE(sfx.Initialized);
    EXPECT_FLOAT_EQ(Music().volume, 0.6f);
    EXPECT_FLOAT_EQ(backend.FindVoice("MenusMusic")->params.gain, 0.6f);

    sfx.StopMusicLoop();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(sfx.Initialized);
    sfx.PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_EQ(backend.StartCount("MenusMusic"), 2);

    sfx.PlayMusicLoop(SoundType::LevelComplete);  // not a loop: nothing
    EXPECT_EQ(backend.StartCount("LevelComplete"), 0);
}

TEST_F(SfxControllerTest, GameplayLoopKeepsTheVolumeAndPauseResumeHold) {
    // Unlike the menu loop, the gameplay loop takes no volume of its own: the 0.3 stays and
    // Initialized remains false.
    Music().volume = 0.3f;
    sfx.PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(Music().Clip()->Name(), "GamePlayMusic");
    EXPECT_FLOAT_EQ(Music().volume, 0.3f);
    EXPECT_FALSE(sfx.Initialized);
    runner.RunSeconds(0.5);
    sfx.PauseMusicLoop();
    const float at = Music().Time();
    runner.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Music().Time(), at);
    sfx.ResumMusicLoop();
    runner.RunSeconds(0.5);
    // Half a second of play must move the position by more than 0.4, which leaves 0.1 of slack.
    // Starting over from zero would not get there.
    EXPECT_GT(Music().Time(), at + 0.4f);
}

TEST_F(SfxControllerTest, EffectsFollowTheTableAndCutEachOther) {
    // Clip names do not follow the enum names throughout (GameSplash plays "SplashScreen",
    // Upgrades plays "UpgradeSound"), so the pairs are spelled out.
    const struct {
        SoundType type;
        const char* clip;
    } table[] = {
        {SoundType::GameSplash, "SplashScreen"},
        {SoundType::LevelComplete, "LevelComplete"},
        {SoundType::LevelFailed, "LevelFailed"},
        {SoundType::ButtonPressed, "ButtonPress"},
        {SoundType::CountDown, "CountDown"},
        {SoundType::VirtualItemPurchased, "VirtualItemPurchase"},
        {SoundType::Upgrades, "UpgradeSound"},
        {SoundType::RerizorFailed, "RerizorFailedSound"},
        {SoundType::CarFailed, "CarFailedSound"},
        {SoundType::VictorySound, "VictorySound"},
    };
    for (auto& row : table) {
        sfx.PlaySingleSFX(row.type);
        runner.RunFrames(1);
        EXPECT_EQ(Effects().Clip()->Name(), row.clip);
        // An ASSERT, because the next line indexes the first voice.
        ASSERT_EQ(backend.Voices().size(), 1u) << row.clip;  // the previous effect was cut
        EXPECT_EQ(backend.Voices()[0].clip->Name(), row.clip);
    }
}

TEST_F(SfxControllerTest, AnEffectlessTypeReplaysTheLastEffect) {
    sfx.PlaySingleSFX(SoundType::ButtonPressed);
    runner.RunSeconds(0.2);
    // MenusMusic has no effect clip, so the effects source keeps the button clip and plays it from
    // the start: the count goes to 2 and the time from 0.2 back to 0. The music source is not
    // touched.
    sfx.PlaySingleSFX(SoundType::MenusMusic);
    EXPECT_EQ(backend.StartCount("ButtonPress"), 2);
    EXPECT_EQ(Effects().Time(), 0.f);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(backend.StartCount("MenusMusic"), 0);
}

TEST_F(SfxControllerTest, VolumeSettersDriveTheMixer) {
    sfx.SetMusicVolume(0.25f);
    sfx.SetSFXVolume(0.75f);
    float music = 0, effects = 0;
    audio.Mixer().GetFloat("MusicVolume", music);
    audio.Mixer().GetFloat("SFXVolume", effects);
    EXPECT_FLOAT_EQ(music, 0.25f);
    EXPECT_FLOAT_EQ(effects, 0.75f);
    sfx.PlaySingleSFX(SoundType::ButtonPressed);
    runner.RunFrames(1);
    // The mixer value reaches the voice's gain; the test never sets the volume of the source
    // itself.
    EXPECT_FLOAT_EQ(backend.FindVoice("ButtonPress")->params.gain, 0.75f);
}

TEST_F(SfxControllerTest, AFreshRecordPutsBothMixerValuesAtOne) {
    // Moves both values away from 1 first, so that the ones read after Initialize must have been
    // written by it.
    audio.Mixer().SetFloat("MusicVolume", 0.2f);
    audio.Mixer().SetFloat("SFXVolume", 0.3f);
    SaveData::Instance = std::make_unique<SaveData>();
    sfx.Initialize();
    float music = 0, effects = 0;
    audio.Mixer().GetFloat("MusicVolume", music);
    audio.Mixer().GetFloat("SFXVolume", effects);
    EXPECT_EQ(music, 1.f);
    EXPECT_EQ(effects, 1.f);

    SaveData::Instance->MusicVolume = 0.4f;
    SaveData::Instance->SFXVolume = 0.6f;
    sfx.LoadDefaultVolumes();
    audio.Mixer().GetFloat("MusicVolume", music);
    audio.Mixer().GetFloat("SFXVolume", effects);
    EXPECT_FLOAT_EQ(music, 0.4f);
    EXPECT_FLOAT_EQ(effects, 0.6f);
    // The record is shared by the whole process, so it is removed again for later tests. The
    // EXPECT checks above do not end the test, so this line is reached even when one fails.
    SaveData::Instance.reset();
}

TEST_F(SfxControllerTest, IsCallableByNameAndServesTheSoundWhileItLives) {
    Lumo_SFXController::Register();
    InstallShellServices(Game::GameServices::Of(engine));
    auto* sound = Game::FindService<Game::ISoundService>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsAvailable());
    const auto* entry = sfx.Type().methods.Find("PlaySingleSFX");
    ASSERT_NE(entry, nullptr);
    // Calls through the method table with the enum as a plain int.
    entry->call(sfx, static_cast<int>(SoundType::CountDown));
    EXPECT_EQ(backend.StartCount("CountDown"), 1);
    sound->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_EQ(backend.StartCount("MenusMusic"), 1);
    // After the next frame sfx refers to a destroyed object, so the remaining lines use only the
    // service and the backend.
    Rz::Destroy(sfx.GetGameObject());
    runner.RunFrames(1);
    EXPECT_FALSE(sound->IsAvailable());
    sound->PlayMusicLoop(SoundType::CountDown);  // nothing to play it: skipped
    EXPECT_EQ(backend.StartCount("CountDown"), 1);
}

// The parameter is the time scale the fade runs under.
class CrossFadeTest : public SfxControllerTest, public ::testing::WithParamInterface<float> {};

// Each half of the fade lasts SoundFadeDuration of real time, whatever the time scale.
TEST_P(CrossFadeTest, HalvesTakeTheFadeDurationOnRealTime) {
    Rz::Time::SetTimeScale(GetParam());
    sfx.MenusMusicVolume = 1;
    sfx.GamePlayVolume = 0.4f;
    sfx.PlayMusicLoop(SoundType::MenusMusic);
    runner.RunFrames(2);
    sfx.CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_FALSE(sfx.Initialized);

    const double t0 = Rz::Time::RealTime();
    // -1 means not reached yet; each time is stored once, on the first frame that meets its
    // condition.
    double oldReached = -1, switched = -1, newReached = -1;
    float previous = Music().volume;
    bool oldFallsSteadily = true, newRisesSteadily = true;
    runner.RunUntil(
        [&] {
            const double t = Rz::Time::RealTime() - t0;
            const float v = Music().volume;
            const bool isNew = Music().Clip()->Name() == "GamePlayMusic";
            if (!isNew) {
                oldFallsSteadily = oldFallsSteadily && v <= previous + 1e-6f;
                // The old clip is expected to fall from 1 to the new clip's target of 0.4, not to
                // silence, and to arrive at 0.5 seconds. A straight fall to 0 would pass 0.4 at
                // 0.3 seconds and fail the check below.
                if (oldReached < 0 && v <= 0.4f + 1e-4f) oldReached = t;
            } else {
                // The first frame of the new clip is left out of the rising check, since the
                // volume drops there from about 0.4 to near 0.
                if (switched < 0) {
                    switched = t;
                    EXPECT_LT(v, 0.05f);  // the new clip starts from silence
                } else {
                    newRisesSteadily = newRisesSteadily && v >= previous - 1e-6f;
                }
                if (newReached < 0 && v >= 0.4f - 1e-4f) newReached = t;
            }
            previous = v;
            return newReached >= 0;
        },
        3.0);
    // Times are seen only once per frame, so two and a half frames of error are allowed, about
    // 0.042 seconds at 60 frames per second.
    const double frame = runner.Step() * 2.5;
    EXPECT_NEAR(oldReached, 0.5, frame);
    EXPECT_NEAR(switched, 0.5, frame);
    EXPECT_NEAR(newReached, 1.0, frame);
    EXPECT_TRUE(oldFallsSteadily);
    EXPECT_TRUE(newRisesSteadily);
    EXPECT_TRUE(Music().IsPlaying());
    runner.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Music().volume, 0.4f);
    EXPECT_FLOAT_EQ(backend.FindVoice("GamePlayMusic")->params.gain, 0.4f);
    EXPECT_EQ(backend.FindVoice("MenusMusic"), nullptr);
}

// At 0.01, a second of real time is only 0.01 of scaled time. A fade that counted scaled time
// would hit the limit of 3 seconds with newReached still at -1.
INSTANTIATE_TEST_SUITE_P(TimeScales, CrossFadeTest, ::testing::Values(1.f, 0.01f));

TEST_F(SfxControllerTest, ASecondCrossFadeReplacesTheFirst) {
    sfx.GamePlayVolume = 0.5f;
    sfx.CrossFadeMusicLoop(SoundType::GamePlayMusic);
    runner.RunSeconds(0.25);
    // Comes at 0.25 seconds, before the first fade changes clips at 0.5, so the gameplay clip
    // never starts. The volume still ends at GamePlayVolume, with the menu clip as the target.
    sfx.CrossFadeMusicLoop(SoundType::MenusMusic);
    runner.RunSeconds(1.5);
    EXPECT_EQ(Music().Clip()->Name(), "MenusMusic");
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_EQ(backend.StartCount("GamePlayMusic"), 0);
}

}  // namespace
