/*
 * Plays AudioSource components through whole engine frames and checks what arrives at the null
 * backend: which voices exist, their gain and pause flag, and how often a clip was started. The
 * fixture's live listener keeps gains above zero unless a test changes that. Volume, mute, mixer
 * and listener changes are read from a voice only after a frame has run, while starting, stopping
 * and swapping clips are checked at once. Clips have known lengths, so positions are compared with
 * the time run, within a small tolerance.
 */
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/serialize/Json.h"
#include "tests/audio/AudioTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(AudioTest, MixerEffectVolumeReachesTheSourceAndMusicKeepsItsOwn) {
    auto& sfx = MakeSource(SilentClip("fx", 2), "SFX");
    auto& music = MakeSource(SilentClip("song", 2), "Music");
    sfx.volume = 0.8f;
    sfx.Play();
    music.Play();
    // The gain is the source volume times the mixer parameter of its output: 0.8 * 0.5 = 0.4. The
    // music source answers to a different parameter, so it stays at 1.
    ASSERT_TRUE(audio.Mixer().SetFloat("SFXVolume", 0.5f));
    runner.RunFrames(1);
    ASSERT_NE(backend.FindVoice("fx"), nullptr);
    EXPECT_FLOAT_EQ(backend.FindVoice("fx")->params.gain, 0.4f);
    EXPECT_FLOAT_EQ(backend.FindVoice("song")->params.gain, 1.f);

    audio.Mixer().SetFloat("MusicVolume", 0.25f);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(backend.FindVoice("song")->params.gain, 0.25f);
    float v = 0;
    EXPECT_TRUE(audio.Mixer().GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(AudioTest, MixerRejectsUnknownParametersAndNonNumbers) {
    LogCapture log;
    EXPECT_FALSE(audio.Mixer().SetFloat("MasterVolume", 0.5f));
    // NaN is refused like an unknown name, which makes two warnings. The -3 below is accepted and
    // held as 0 without a warning. Starting v at 1 shows that GetFloat really wrote the 0.
    EXPECT_FALSE(audio.Mixer().SetFloat("SFXVolume", std::nanf("")));
    EXPECT_TRUE(audio.Mixer().SetFloat("SFXVolume", -3));
    float v = 1;
    audio.Mixer().GetFloat("SFXVolume", v);
    EXPECT_EQ(v, 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "AudioMixer"), 2);
}

TEST_F(AudioTest, PlayPauseStopFollowRealTimeNotTheTimeScale) {
    auto& s = MakeSource(SilentClip("half", 0.5f));
    s.Play();
    // With the time scale at zero, scaled time stands still, so a position of 0.25 after a quarter
    // second can only come from real time.
    Time::SetTimeScale(0.f);
    runner.RunSeconds(0.25);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.25f, 0.02f);

    s.Pause();
    runner.RunSeconds(0.5);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.25f, 0.02f);
    EXPECT_TRUE(backend.FindVoice("half")->params.paused);

    s.UnPause();
    runner.RunFrames(1);
    EXPECT_FALSE(backend.FindVoice("half")->params.paused);
    // The position was held at 0.25, and 0.25 + 0.3 passes the 0.5 second end. A source that does
    // not loop then drops its voice and goes back to position 0.
    runner.RunSeconds(0.3);
    EXPECT_FALSE(s.IsPlaying());  // ran off the end
    EXPECT_EQ(backend.FindVoice("half"), nullptr);
    EXPECT_EQ(s.Time(), 0.f);
}

TEST_F(AudioTest, LoopingWrapsAndPlayRestartsFromTheStart) {
    auto& s = MakeSource(SilentClip("loop", 0.5f));
    s.loop = true;
    s.Play();
    runner.RunSeconds(1.2);
    EXPECT_TRUE(s.IsPlaying());
    // 1.2 seconds in a 0.5 second loop is two full turns and 0.2 over. The start count of 1 shows
    // that wrapping goes on with the same voice.
    EXPECT_NEAR(s.Time(), 0.2f, 0.03f);
    EXPECT_EQ(backend.StartCount("loop"), 1);

    s.Play();
    EXPECT_EQ(s.Time(), 0.f);
    EXPECT_EQ(backend.StartCount("loop"), 2);
    EXPECT_EQ(backend.Voices().size(), 1u);  // the old voice was cut
    s.Stop();
    EXPECT_TRUE(backend.Voices().empty());
}

TEST_F(AudioTest, AnotherClipStopsTheOnePlaying) {
    auto& s = MakeSource(SilentClip("first", 2));
    s.Play();
    // The shot lasts 1 second, so it is still sounding when the clip is swapped after half a
    // second. SetClip cuts the source's main voice but leaves its one-shots alone.
    s.PlayOneShot(SilentClip("shot", 1));
    runner.RunSeconds(0.5);
    s.SetClip(SilentClip("second", 2));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(backend.FindVoice("first"), nullptr);
    EXPECT_NE(backend.FindVoice("shot"), nullptr);
    s.Play();
    EXPECT_NE(backend.FindVoice("second"), nullptr);
    EXPECT_EQ(s.Time(), 0.f);
}

TEST_F(AudioTest, GlobalPauseHoldsEverySourceStill) {
    auto& s = MakeSource(SilentClip("held", 2));
    s.Play();
    runner.RunSeconds(0.5);
    AudioListener::SetPause(true);
    EXPECT_TRUE(backend.GlobalPause());
    // A full second passes under the global pause and the position stays at 0.5. After release
    // another half second brings it to 1.0, so the paused time is not caught up.
    runner.RunSeconds(1);
    EXPECT_NEAR(s.Time(), 0.5f, 0.02f);
    AudioListener::SetPause(false);
    EXPECT_FALSE(AudioListener::Paused());
    runner.RunSeconds(0.5);
    EXPECT_NEAR(s.Time(), 1.0f, 0.03f);
}

TEST_F(AudioTest, NothingIsHeardWithoutAListenerAndTwoListenersWarnOnce) {
    auto& s = MakeSource(SilentClip("fx", 2));
    s.Play();
    // A missing listener does not stop the voice. It stays in the backend with gain 0, so the
    // sound can return once a listener is live again.
    ears.GetComponent<AudioListener>()->SetEnabled(false);
    runner.RunFrames(1);
    EXPECT_EQ(backend.FindVoice("fx")->params.gain, 0.f);

    // Capture starts after the silent frame, so just the warnings of the next frame are counted.
    // Ears, Camera and Camera2 are then three live listeners, and still one warning is written.
    LogCapture log;
    ears.GetComponent<AudioListener>()->SetEnabled(true);
    GameObject::Create("Camera").AddComponent<AudioListener>();
    GameObject::Create("Camera2").AddComponent<AudioListener>();
    runner.RunFrames(1);
    EXPECT_EQ(backend.FindVoice("fx")->params.gain, 1.f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio listeners"), 1);
}

TEST_F(AudioTest, MuteSilencesAndDestroyingTheObjectStopsItsVoices) {
    auto& s = MakeSource(SilentClip("fx", 2));
    s.Play();
    s.PlayOneShot(SilentClip("shot", 0.2f), 0.5f);
    s.mute = true;
    // Mute takes the gain to 0 but keeps both voices. One frame is far shorter than the 0.2 second
    // shot, so that voice has not ended by itself.
    runner.RunFrames(1);
    EXPECT_EQ(backend.FindVoice("fx")->params.gain, 0.f);
    EXPECT_EQ(backend.Voices().size(), 2u);
    // The voices are checked after a frame, when the destruction has been carried out. The
    // one-shot must go too, not only the main clip.
    Destroy(s.GetGameObject());
    runner.RunFrames(1);
    EXPECT_TRUE(backend.Voices().empty());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    auto& s = MakeSource(SilentClip("bed", 3));
    s.loop = true;
    s.Play();
    s.PlayOneShot(SilentClip("shot", 0.2f), 0.5f);
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(backend.FindVoice("shot")->params.gain, 0.5f);
    runner.RunSeconds(0.3);
    EXPECT_EQ(backend.FindVoice("shot"), nullptr);
    EXPECT_NE(backend.FindVoice("bed"), nullptr);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    // MakeSource adds the component before it sets the clip, so waking found nothing to play.
    // Switching the object off and on enables the source again, this time with a clip.
    auto& s = MakeSource(SilentClip("wake", 2));
    auto& go = s.GetGameObject();
    EXPECT_FALSE(s.IsPlaying());  // no clip yet when it woke
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    go.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(backend.Voices().empty());
}

TEST_F(AudioTest, ClipNamedInAFieldIsFoundInTheLibrary) {
    auto& go = GameObject::Create("Named");
    auto* s = go.AddComponent<AudioSource>();
    ASSERT_TRUE(Json::Read(R"({"clip": "ButtonPress", "output": "SFX"})", *s));
    ASSERT_NE(s->Clip(), nullptr);
    EXPECT_EQ(s->Clip()->Name(), "ButtonPress");
    s->Play();
    EXPECT_EQ(backend.StartCount("ButtonPress"), 1);
}

TEST(AudioModuleLate, CountsListenersThatWentLiveBeforeIt) {
    Engine engine;
    // The listener goes live before the module exists, so the module has to count listeners
    // already there when it is added. The AudioTest fixture adds its module first and cannot show
    // this.
    GameObject::Create("Camera").AddComponent<AudioListener>();
    auto& audio = engine.AddModule(std::make_unique<AudioModule>(AudioBackendKind::Null));
    EXPECT_EQ(audio.ListenerCount(), 1);
}

}  // namespace
}  // namespace Rz::Test
