#pragma once
// The game's one sound player, alive for the whole process: a music source that loops the menu
// or gameplay music (with a cross-fade between them that runs on real time, so pauses do not
// hold it), an effects source for single cues, and the mixer parameters "MusicVolume" and
// "SFXVolume" that carry the player's volume settings. Screens ask for sounds by SoundType,
// after GameManager::IsSFXControllerAvailable().

#include "core/GameEnums.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRef.h"
#include "platform/engine/Routine.h"
#include "project/SingletonPersistent.h"

class Lumo_SFXController final : public SingletonPersistent<Lumo_SFXController> {
    RZ_COMPONENT(Lumo_SFXController)

    enum class FadeType : int32_t { In = 0, Out = 1 };
    using SoundType = VornikInteractive::Lumo::Generic::SoundType;

    // Seconds of each half of a music cross-fade.
    float SoundFadeDuration = 0.5f;
    Rz::ClipRef SplashScreen{"SplashScreen"};
    Rz::ClipRef MenusMusic{"MenusMusic"};
    Rz::ClipRef GamePlayMusic{"GamePlayMusic"};
    // Music source volume set when the menu loop starts.
    float MenusMusicVolume = 0.7f;
    // Music source volume that every fade ends at.
    float GamePlayVolume = 0.7f;
    Rz::ClipRef LevelComplete{"LevelComplete"};
    Rz::ClipRef LevelFailed{"LevelFailed"};
    Rz::ClipRef CountDown{"CountDown"};
    Rz::ClipRef VictorySound{"VictorySound"};
    Rz::ClipRef RerizorFailedSound{"RerizorFailedSound"};
    Rz::ClipRef CarFailedSound{"CarFailedSound"};
    Rz::ClipRef ButtonPress{"ButtonPress"};
    Rz::ClipRef VirtualItemPurchase{"VirtualItemPurchase"};
    Rz::ClipRef UpgradeSound{"UpgradeSound"};
    // Made as children ("Music", "SFX") when the scene gives none.
    Rz::Ref<Rz::AudioSource> BGAudioSource;
    Rz::Ref<Rz::AudioSource> SFXAudioSource;
    // The engine's mixer, found at creation.
    Rz::AudioMixer* SoundMixer = nullptr;
    // The menu loop is running and must not be restarted.
    bool Initialized = false;

    template <class V>
    void Fields(V& v) {
        v("SoundFadeDuration", SoundFadeDuration);
        v("SplashScreen", SplashScreen);
        v("MenusMusic", MenusMusic);
        v("GamePlayMusic", GamePlayMusic);
        v("MenusMusicVolume", MenusMusicVolume);
        v("GamePlayVolume", GamePlayVolume);
        v("LevelComplete", LevelComplete);
        v("LevelFailed", LevelFailed);
        v("CountDown", CountDown);
        v("VictorySound", VictorySound);
        v("RerizorFailedSound", RerizorFailedSound);
        v("CarFailedSound", CarFailedSound);
        v("ButtonPress", ButtonPress);
        v("VirtualItemPurchase", VirtualItemPurchase);
        v("UpgradeSound", UpgradeSound);
        v("BGAudioSource", BGAudioSource);
        v("SFXAudioSource", SFXAudioSource);
    }
    static void Methods(Rz::MethodTable<Lumo_SFXController>& m);

    // Plays the effect of the table from its start, cutting the one before; a type without an
    // effect replays the clip the effects source already holds.
    void PlaySingleSFX(SoundType audioType);
    void PlayMusicLoop(SoundType audioType);
    void CrossFadeMusicLoop(SoundType audioType);
    // Half a cross-fade on real time: the music volume from 1 (Out) or 0 (In) to GamePlayVolume
    // over `timer` seconds; an Out half then switches to `audio` and fades it in.
    Rz::Routine FadeSwitchAudio(float timer, FadeType fadeType, Rz::ClipPtr audio);
    void StopMusicLoop();
    void PauseMusicLoop();
    void ResumMusicLoop();
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // Whether the music source is playing the gameplay loop now.
    bool IsPlayingGameplayLoop() const;
    // Both mixer parameters from the save record.
    void LoadDefaultVolumes();
    void Initialize();

    // Makes the controller known to scene files and answers the core's availability question.
    static void Register();

  protected:
    void OnSingletonAwake() override;

  private:
    Rz::AudioMixer* Mixer();
    Rz::RoutineHandle fade_;
};
