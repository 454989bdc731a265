/*
 * Plays music and effects through two separate audio sources and passes the saved volume settings
 * to the mixer. OnSingletonAwake makes sure both sources exist, and the play methods then choose a
 * clip by sound type. Music can start directly or through a fade routine that swaps the clip
 * halfway. The Initialized flag ties the music methods together: it stops repeated requests from
 * restarting the menu loop until a stop or a fade to gameplay clears it. Fades change the source's
 * own volume, while the player's settings go to mixer parameters, so neither overwrites the other.
 */
#include "shell/Lumo_SFXController.h"

#include <algorithm>

#include "core/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/serialize/ComponentRegistry.h"

using VornikInteractive::Lumo::Generic::SoundType;

namespace {

// The player's saved volumes; a fresh record's before the save record exists.
void ReadSavedVolumes(float& music, float& sfx) {
    const SaveData fresh;
    const SaveData* record = SaveData::Instance ? SaveData::Instance.get() : &fresh;
    if (!SaveData::Instance)
        Rz::Log::Warning("Lumo_SFXController: no save record yet; using the default volumes");
    music = record->MusicVolume;
    sfx = record->SFXVolume;
}

Rz::AudioSource* MakeSource(Rz::GameObject& parent, const char* name, const char* output,
                            bool loop) {
    auto& go = Rz::GameObject::Create(name);
    // Passing false keeps the new object's local transform instead of preserving its world
    // position.
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    auto* s = go.AddComponent<Rz::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->output = output;
    return s;
}

}  // namespace

void Lumo_SFXController::Methods(Rz::MethodTable<Lumo_SFXController>& m) {
    m("PlaySingleSFX", &Lumo_SFXController::PlaySingleSFX);
    m("PlayMusicLoop", &Lumo_SFXController::PlayMusicLoop);
    m("CrossFadeMusicLoop", &Lumo_SFXController::CrossFadeMusicLoop);
    m("StopMusicLoop", &Lumo_SFXController::StopMusicLoop);
    m("PauseMusicLoop", &Lumo_SFXController::PauseMusicLoop);
    m("ResumMusicLoop", &Lumo_SFXController::ResumMusicLoop);
    m("SetMusicVolume", &Lumo_SFXController::SetMusicVolume);
    m("SetSFXVolume", &Lumo_SFXController::SetSFXVolume);
    m("LoadDefaultVolumes", &Lumo_SFXController::LoadDefaultVolumes);
    m("Initialize", &Lumo_SFXController::Initialize);
}

void Lumo_SFXController::Register() {
    Rz::RegisterComponent<Lumo_SFXController>();
}

void Lumo_SFXController::OnSingletonAwake() {
    // Sources assigned by the scene are kept, and only a missing one is made. Music is created
    // looping, effects are not.
    if (!BGAudioSource) BGAudioSource = MakeSource(GetGameObject(), "Music", "Music", true);
    if (!SFXAudioSource) SFXAudioSource = MakeSource(GetGameObject(), "SFX", "SFX", false);
    SoundMixer = Rz::AudioMixer::Main();
}

Rz::AudioMixer* Lumo_SFXController::Mixer() {
    // Looks the mixer up again if it was not found at awake, so an early failure does not last.
    if (!SoundMixer) SoundMixer = Rz::AudioMixer::Main();
    return SoundMixer;
}

void Lumo_SFXController::PlaySingleSFX(SoundType audioType) {
    auto* sfx = SFXAudioSource.Get();
    if (!sfx) return;
    // A pointer to the table entry, not the clip itself: null means the type has no entry, which
    // differs from an entry whose clip is empty.
    const Rz::ClipRef* clip = nullptr;
    switch (audioType) {
        case SoundType::GameSplash:
            clip = &SplashScreen;
            break;
        case SoundType::LevelComplete:
            clip = &LevelComplete;
            break;
        case SoundType::LevelFailed:
            clip = &LevelFailed;
            break;
        case SoundType::ButtonPressed:
            clip = &ButtonPress;
            break;
        case SoundType::CountDown:
            clip = &CountDown;
            break;
        case SoundType::VirtualItemPurchased:
            clip = &VirtualItemPurchase;
            break;
        case SoundType::Upgrades:
            clip = &UpgradeSound;
            break;
        case SoundType::RerizorFailed:
            clip = &RerizorFailedSound;
            break;
        case SoundType::CarFailed:
            clip = &CarFailedSound;
            break;
        case SoundType::VictorySound:
            clip = &VictorySound;
            break;
        default:
            break;  // the source replays what it holds
    }
    if (clip) sfx->SetClip(clip->Get());
    sfx->Play();
}

void Lumo_SFXController::PlayMusicLoop(SoundType audioType) {
    auto* music = BGAudioSource.Get();
    if (!music) return;
    if (audioType == SoundType::GamePlayMusic) {
        music->SetClip(GamePlayMusic.Get());
        music->Play();
    } else if (audioType == SoundType::MenusMusic) {
        // Screens may each ask for the menu music; while the flag is set the request is ignored
        // and the loop plays on without a jump.
        if (Initialized) return;
        Initialized = true;
        music->volume = MenusMusicVolume;
        music->SetClip(MenusMusic.Get());
        music->Play();
    }
}

void Lumo_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    Rz::ClipPtr clip;
    if (audioType == SoundType::GamePlayMusic) {
        clip = GamePlayMusic.Get();
        // Leaving the menu loop clears the flag, so that PlayMusicLoop can start it again later.
        Initialized = false;
    } else if (audioType == SoundType::MenusMusic) {
        clip = MenusMusic.Get();
    }
    // A fade still running would fight the new one over the volume.
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, clip));
}

// With the default 0.5 s the step is 2 per second, so a 0.1 s frame adds 0.2. Halfway through, an
// Out half is at 1 + 0.5 * (0.7 - 1) = 0.85 and an In half at 0.35; both finish at 0.7.
Rz::Routine Lumo_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, Rz::ClipPtr audio) {
    const float start = fadeType == FadeType::In ? 0.f : 1.f;
    // A zero or negative duration gets a huge step instead of a division by zero, so the half ends
    // after the first frame that has any measurable length.
    const float step = timer > 0 ? 1.f / timer : 1e6f;
    float progress = 0;
    // One step a frame, by the frame's real duration: each half lasts `timer` seconds at any
    // frame rate and any time scale.
    do {
        progress += step * Rz::Time::UnscaledDeltaTime();
        // Fetched again on each pass, since the source may have gone during the wait; the fade
        // then simply ends.
        auto* music = BGAudioSource.Get();
        if (!music) co_return;
        // Progress may overshoot, for example to 1.1 on the last pass. The clamp makes that pass
        // land exactly on GamePlayVolume.
        music->volume = start + std::clamp(progress, 0.f, 1.f) * (GamePlayVolume - start);
        co_await Rz::Wait::NextFrame();
    } while (progress <= 1.f);
    if (fadeType == FadeType::Out) {
        if (auto* music = BGAudioSource.Get()) {
            music->SetClip(audio);
            music->Play();
        }
        // The nested call is an In half, which skips this block, so the recursion goes one level
        // deep.
        co_await FadeSwitchAudio(SoundFadeDuration, FadeType::In, audio);
    }
}

bool Lumo_SFXController::IsPlayingGameplayLoop() const {
    const auto* music = BGAudioSource.Get();
    // The check for a held clip matters: without it an empty source clip would equal an unresolved
    // GamePlayMusic.
    return music && music->IsPlaying() && music->Clip() && music->Clip() == GamePlayMusic.Get();
}

void Lumo_SFXController::StopMusicLoop() {
    Initialized = false;
    if (auto* music = BGAudioSource.Get()) music->Stop();
}

// Unlike StopMusicLoop, pausing leaves Initialized alone, so a paused menu loop still counts as
// started and is continued with ResumMusicLoop.
void Lumo_SFXController::PauseMusicLoop() {
    if (auto* music = BGAudioSource.Get()) music->Pause();
}

void Lumo_SFXController::ResumMusicLoop() {
    if (auto* music = BGAudioSource.Get()) music->UnPause();
}

// The value reaches the mixer unconverted, so callers and the save record must use the parameter's
// own scale.
void Lumo_SFXController::SetMusicVolume(float volume) {
    if (auto* mixer = Mixer()) mixer->SetFloat("MusicVolume", volume);
}

void Lumo_SFXController::SetSFXVolume(float volume) {
    if (auto* mixer = Mixer()) mixer->SetFloat("SFXVolume", volume);
}

void Lumo_SFXController::LoadDefaultVolumes() {
    float music = 1, sfx = 1;
    ReadSavedVolumes(music, sfx);
    SetMusicVolume(music);
    SetSFXVolume(sfx);
}

void Lumo_SFXController::Initialize() {
    LoadDefaultVolumes();
}
