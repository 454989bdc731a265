/*
 * Makes the built-in sounds in code and hands them out by name. A recipe renders notes and noise
 * into a Synth, sets the level and returns the samples; Find looks in the cache first, then runs
 * the recipe and stores the clip. The game and the preload thread share the cache, so it is
 * touched only under Mutex(), while the recipe table stays as first built and is read without a
 * lock. A recipe must give the same samples on every run, since both threads may build the same
 * clip at once.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/audio/Synth.h"

namespace Rz {

namespace {

// Keys: C4 = 60.
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, E5 = 76, G5 = 79, A5 = 81, B5 = 83, C6 = 84, E6 = 88, G6 = 91, C7 = 96;

// kPluck, kBell and kShort each serve several recipes, so changing one alters every clip that uses
// it.
const Envelope kPluck{0.004f, 0.25f, 0.f, 0.03f};
const Envelope kBell{0.002f, 0.9f, 0.f, 0.1f};
const Envelope kPad{0.25f, 0.f, 1.f, 0.35f};
const Envelope kShort{0.001f, 0.03f, 0.f, 0.005f};

std::vector<float> MenuLoop() {
    // 96 BPM, two beats per chord, eight beats: exactly 5 s, so the loop meets itself.
    const float beat = 60.f / 96.f;
    Synth s(8 * beat, true);
    // Keys count semitones, so 12 less is an octave down: A4 - 12 = 57 is the A just below C4,
    // which keeps the four chords close together.
    const int chords[4][4] = {{C4, E4, G4, B4},
                              {A4 - 12, C4, E4, G4},
                              {F4 - 12, A4 - 12, C4, E4},
                              {G4 - 12, B4 - 12, D4, G4}};
    for (int c = 0; c < 4; ++c) {
        const float t = c * 2 * beat;
        for (int n = 0; n < 4; ++n)
            s.Tone(t, 2 * beat, NoteHz(chords[c][n]), Wave::Triangle, 0.05f, kPad);
        s.Tone(t, 2 * beat, NoteHz(chords[c][0] - 12), Wave::Sine, 0.22f,
               Envelope{0.01f, 0.9f, 0.35f, 0.2f});
        // The chord is also played as single notes an octave up, the first one as C, G, E, B. They
        // start 0.3125 s apart and last 0.469 s, so each runs into the next.
        const int order[4] = {0, 2, 1, 3};
        for (int k = 0; k < 4; ++k)
            s.Tone(t + k * beat / 2, beat / 2 * 1.5f, NoteHz(chords[c][order[k]] + 12), Wave::Sine,
                   0.16f, kPluck);
    }
    // Written in beats (0.469 s here), so the echo follows a change of tempo.
    s.Echo(beat * 0.75f, 0.3f, 3);
    s.LowPass(5000);
    s.Normalize(0.55f);
    return s.Take();
}

std::vector<float> GameplayLoop() {
    // 128 BPM, eight beats: 3.75 s.
    const float beat = 60.f / 128.f;
    Synth s(8 * beat, true);
    const int roots[4] = {A4 - 24, F4 - 24, C4 - 12, G4 - 24};
    const int chords[4][3] = {{A4, C5, E5}, {A4, C5, F4 + 12}, {G4, C5, E5}, {G4, B4, D4 + 12}};
    for (int c = 0; c < 4; ++c) {
        const float t = c * 2 * beat;
        // The bass plays half-beat notes that switch between the root and its octave: A4 - 24 = 45
        // gives keys 45, 57, 45, 57.
        for (int e = 0; e < 4; ++e)
            s.Tone(t + e * beat / 2, beat / 2, NoteHz(roots[c] + (e % 2 ? 12 : 0)), Wave::Square,
                   0.12f, Envelope{0.003f, 0.2f, 0.2f, 0.03f});
        // Eight quarter-beat notes run over three keys, so the picks are 0, 1, 2, 0, 1, 2, 0, 1
        // and the next chord starts on its first key again.
        for (int k = 0; k < 8; ++k)
            s.Tone(t + k * beat / 4, beat / 4, NoteHz(chords[c][k % 3]), Wave::Square, 0.04f,
                   Envelope{0.002f, 0.08f, 0.f, 0.01f});
    }
    // A falling thump on each beat, and a short noise half a beat (0.234 s) after it.
    for (int b = 0; b < 8; ++b) {
        s.Tone(b * beat, 0.18f, 130.f, 42.f, Wave::Sine, 0.5f, Envelope{0.001f, 0.16f, 0.f, 0.02f});
        s.Noise(b * beat + beat / 2, 0.05f, 0.12f, kShort, 16000, 16000, 7000);
    }
    s.LowPass(7000);
    s.Normalize(0.55f);
    return s.Take();
}

std::vector<float> Splash() {
    Synth s(1.8f);
    const int notes[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        s.Tone(i * 0.12f, 1.3f, NoteHz(notes[i]), Wave::Sine, 0.3f, kBell);
        // A quieter tone an octave up, 0.3% sharp so that it beats slowly against the exact
        // octave.
        s.Tone(i * 0.12f, 0.6f, NoteHz(notes[i] + 12) * 1.003f, Wave::Sine, 0.08f, kBell);
    }
    s.Echo(0.18f, 0.3f, 2);
    s.Normalize(0.7f);
    return s.Take();
}

std::vector<float> Click() {
    Synth s(0.08f);
    s.Tone(0, 0.04f, 1800, 1400, Wave::Sine, 0.6f, Envelope{0.0005f, 0.02f, 0.f, 0.005f});
    s.Noise(0, 0.012f, 0.4f, kShort, 9000, 6000, 2000);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> Tick() {
    Synth s(0.1f);
    s.Tone(0, 0.07f, 1200, Wave::Sine, 0.6f, Envelope{0.0005f, 0.035f, 0.f, 0.005f});
    s.Tone(0, 0.04f, 2650, Wave::Sine, 0.2f, Envelope{0.0005f, 0.015f, 0.f, 0.005f});
    s.Noise(0, 0.006f, 0.3f, kShort, 12000, 12000, 3000);
    s.Normalize(0.6f);
    return s.Take();
}

// Plays the notes one after another and lets the last ring for `tail` seconds. Earlier notes last
// 1.6 spacings, so they overlap the next. Five notes at 0.08 s with a 0.6 s tail make a 1 s clip
// whose last note starts at 0.32 s.
std::vector<float> Arpeggio(const std::vector<int>& notes, float spacing, float tail, Wave wave) {
    Synth s(spacing * notes.size() + tail);
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        s.Tone(spacing * i, last ? tail : spacing * 1.6f, NoteHz(notes[i]), wave, 0.25f,
               last ? Envelope{0.003f, tail, 0.f, 0.1f} : kPluck);
    }
    s.LowPass(6000);
    s.Normalize(0.65f);
    return s.Take();
}

std::vector<float> LevelComplete() {
    Synth s(1.6f);
    const int notes[3] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 0.11f, 0.2f, NoteHz(notes[i]), Wave::Square, 0.18f, kPluck);
    // The chord enters at 0.33 s, one more 0.11 s step after the third note, and ends at 1.58 s,
    // inside the 1.6 s buffer.
    for (int n : {C5, E5, G5, C6})
        s.Tone(0.33f, 1.25f, NoteHz(n), Wave::Triangle, 0.15f, Envelope{0.01f, 1.f, 0.3f, 0.3f});
    s.LowPass(5000);
    s.Normalize(0.65f);
    return s.Take();
}

std::vector<float> LevelFailed() {
    Synth s(1.7f);
    // Three keys falling by a semitone, each 0.28 s long in a 0.3 s step, which leaves a small
    // gap. The fourth, E4, goes on down to 94% of its pitch.
    const int notes[3] = {G4, G4 - 1, G4 - 2};
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 0.3f, 0.28f, NoteHz(notes[i]), Wave::Saw, 0.25f,
               Envelope{0.01f, 0.f, 1.f, 0.06f});
    s.Tone(0.9f, 0.8f, NoteHz(E4), NoteHz(E4) * 0.94f, Wave::Saw, 0.25f,
           Envelope{0.01f, 0.f, 1.f, 0.3f});
    s.LowPass(1800);
    s.Normalize(0.65f);
    return s.Take();
}

std::vector<float> Whoosh() {
    Synth s(1.0f);
    // The rising half lasts until 0.55 s and the falling one starts at 0.45 s, so the 0.1 s they
    // share hides the join.
    s.Noise(0, 0.55f, 1.f, Envelope{0.45f, 0.f, 1.f, 0.1f}, 300, 3000, 150);
    s.Noise(0.45f, 0.55f, 1.f, Envelope{0.05f, 0.5f, 0.f, 0.05f}, 3000, 250, 150);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> Crunch() {
    Synth s(0.5f);
    // A fixed seed scatters the grains the same way in every build of the clip. The multiplication
    // wraps, which is well defined for unsigned values.
    uint32_t r = 99;
    for (int g = 0; g < 14; ++g) {
        r = r * 1103515245u + 12345u;
        // Starts fall between 0 and just under 0.3 s: the first r >> 16 is 28592, so % 1000 gives
        // 592 and the grain starts at 0.1776 s. The latest one still ends before 0.34 s.
        const float at = 0.3f * static_cast<float>((r >> 16) % 1000) / 1000.f;
        s.Noise(at, 0.04f, 0.8f, Envelope{0.001f, 0.03f, 0.f, 0.005f}, 2500, 1200, 200);
    }
    s.Tone(0, 0.3f, 110, 40, Wave::Sine, 0.6f, Envelope{0.002f, 0.25f, 0.f, 0.03f});
    s.Normalize(0.7f);
    return s.Take();
}

std::vector<float> Hit() {
    Synth s(0.3f);
    s.Tone(0, 0.28f, 160, 50, Wave::Sine, 0.8f, Envelope{0.001f, 0.22f, 0.f, 0.03f});
    s.Noise(0, 0.03f, 0.5f, kShort, 5000, 2000, 300);
    s.Normalize(0.7f);
    return s.Take();
}

std::vector<float> Boost() {
    Synth s(0.75f);
    s.Tone(0, 0.7f, 180, 720, Wave::Saw, 0.4f, Envelope{0.05f, 0.f, 1.f, 0.2f});
    s.Noise(0, 0.7f, 0.5f, Envelope{0.3f, 0.f, 1.f, 0.25f}, 800, 5000, 300);
    s.LowPass(4000);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> Coin() {
    Synth s(0.4f);
    s.Tone(0, 0.08f, NoteHz(B5), Wave::Square, 0.3f, Envelope{0.001f, 0.f, 1.f, 0.01f});
    // Starts 0.01 s before the first note ends, so there is no gap, and fills the buffer to its
    // end at 0.4 s.
    s.Tone(0.07f, 0.33f, NoteHz(E6), Wave::Square, 0.3f, Envelope{0.001f, 0.3f, 0.f, 0.02f});
    s.LowPass(8000);
    s.Normalize(0.55f);
    return s.Take();
}

std::vector<float> Purchase() {
    Synth s(0.8f);
    s.Noise(0, 0.05f, 0.6f, kShort, 8000, 4000, 1500);
    s.Tone(0.04f, 0.1f, NoteHz(B5), Wave::Square, 0.25f, Envelope{0.001f, 0.f, 1.f, 0.01f});
    // This note and the bell above it start together, 0.02 s before the B5 ends.
    s.Tone(0.12f, 0.6f, NoteHz(E6), Wave::Square, 0.25f, Envelope{0.001f, 0.4f, 0.f, 0.05f});
    s.Tone(0.12f, 0.65f, NoteHz(G6), Wave::Sine, 0.2f, kBell);
    s.LowPass(8000);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> Upgrade() {
    Synth s(0.9f);
    s.Tone(0, 0.4f, 300, 1200, Wave::Saw, 0.3f, Envelope{0.02f, 0.f, 1.f, 0.05f});
    const int notes[3] = {C6, E6, G6};
    for (int i = 0; i < 3; ++i)
        s.Tone(0.38f + i * 0.07f, 0.45f, NoteHz(notes[i]), Wave::Sine, 0.3f, kBell);
    s.LowPass(6000);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> Thunder() {
    Synth s(2.2f);
    // A short crack comes first; the long rumble below starts 0.02 s later and lasts until 2.12 s.
    s.Noise(0, 0.15f, 0.6f, Envelope{0.002f, 0.12f, 0.f, 0.02f}, 6000, 2000, 500);
    s.Noise(0.02f, 2.1f, 1.f, Envelope{0.08f, 1.6f, 0.f, 0.3f}, 500, 120);
    s.Normalize(0.7f);
    return s.Take();
}

std::vector<float> Explosion() {
    Synth s(1.1f);
    s.Noise(0, 1.0f, 1.f, Envelope{0.002f, 0.8f, 0.f, 0.1f}, 4000, 200);
    s.Tone(0, 0.6f, 70, 30, Wave::Sine, 0.7f, Envelope{0.002f, 0.5f, 0.f, 0.05f});
    s.Normalize(0.75f);
    return s.Take();
}

std::vector<float> Reward() {
    Synth s(0.9f);
    const int notes[3] = {C6, G6, C7};
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 0.09f, 0.7f, NoteHz(notes[i]), Wave::Sine, 0.3f, kBell);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> TaskCompleted() {
    Synth s(0.6f);
    s.Tone(0, 0.15f, NoteHz(E5), Wave::Triangle, 0.35f, kPluck);
    s.Tone(0.12f, 0.45f, NoteHz(A5), Wave::Triangle, 0.35f, kBell);
    s.Normalize(0.6f);
    return s.Take();
}

std::vector<float> WheelSpin() {
    // Six ticks at 0.08 s fill exactly 0.48 s, so the gap across the loop point equals the others.
    // Change the count or the spacing together with the length.
    Synth s(0.48f, true);
    for (int i = 0; i < 6; ++i) {
        s.Tone(i * 0.08f, 0.03f, 2200, Wave::Sine, 0.4f, kShort);
        s.Noise(i * 0.08f, 0.008f, 0.3f, kShort, 9000, 9000, 2500);
    }
    s.Normalize(0.5f);
    return s.Take();
}

// Mixes a crash into the start of a falling arpeggio. The arpeggio is longer (5 * 0.12 + 0.55 =
// 1.15 s against 0.6 s), so its end plays alone.
std::vector<float> CarFailed() {
    auto fall = Arpeggio({G5, E5, C5, A4, F4}, 0.12f, 0.55f, Wave::Triangle);
    Synth crash(0.6f);
    crash.Noise(0, 0.6f, 1.f, Envelope{0.001f, 0.45f, 0.f, 0.05f}, 6000, 600, 200);
    crash.Normalize(0.5f);
    const auto& c = crash.Samples();
    for (size_t i = 0; i < c.size() && i < fall.size(); ++i)
        fall[i] = std::clamp(fall[i] * 0.8f + c[i], -1.f, 1.f);
    return fall;
}

using Recipe = std::function<std::vector<float>()>;

// The keys are the names that scene files and Find use, so renaming one breaks those that ask for
// it. The table is built on the first call, which the language makes thread-safe.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"SplashScreen", Splash},
        {"MenusMusic", MenuLoop},
        {"GamePlayMusic", GameplayLoop},
        {"LevelComplete", LevelComplete},
        {"LevelFailed", LevelFailed},
        {"CountDown", Tick},
        {"VictorySound",
         [] {
             return Arpeggio({C5, E5, G5, C6, E6}, 0.08f, 0.6f, Wave::Square);
         }},
        {"RerizorFailedSound",
         [] {
             return Arpeggio({E5, C5, A4, F4, D4}, 0.13f, 0.6f, Wave::Triangle);
         }},
        {"CarFailedSound", CarFailed},
        {"ButtonPress", Click},
        {"VirtualItemPurchase", Purchase},
        {"UpgradeSound", Upgrade},
        {"Whoosh", Whoosh},
        {"Crunch", Crunch},
        {"Hit", Hit},
        {"Boost", Boost},
        {"Coin", Coin},
        {"Thunder", Thunder},
        {"Explosion", Explosion},
        {"Reward", Reward},
        {"TaskCompleted", TaskCompleted},
        {"WheelSpin", WheelSpin},
    };
    return recipes;
}

// Local statics here and in Cache() are built on first use, so a lookup made early in start-up
// finds them ready.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
// Hold Mutex() for as long as the returned map or an iterator into it is used.
std::map<std::string, ClipPtr>& Cache() {
    static std::map<std::string, ClipPtr> cache;
    return cache;
}

}  // namespace

ClipPtr ClipLibrary::Find(const std::string& name) {
    {
        std::lock_guard lock(Mutex());
        auto& cache = Cache();
        if (auto it = cache.find(name); it != cache.end()) return it->second;
    }
    auto r = Recipes().find(name);
    // An unknown name is not cached, so a later Add can still supply it.
    if (r == Recipes().end()) return nullptr;
    // Built outside the lock: the background preload and the game never wait for each other's
    // clips. Both may build the same one; the first stored wins (they are identical).
    auto clip = std::make_shared<const AudioClip>(name, r->second());
    std::lock_guard lock(Mutex());
    // try_emplace keeps an entry that is already there, so a clip that Add stored during the build
    // wins, and all callers get the same pointer.
    return Cache().try_emplace(name, std::move(clip)).first->second;
}

// Replaces a clip of the same name, built-in ones too. Sources that hold the old clip keep it
// alive and play on with it.
void ClipLibrary::Add(ClipPtr clip) {
    if (!clip) return;
    std::lock_guard lock(Mutex());
    // std::move is only a cast here; the pointer is emptied by the assignment, after Name() has
    // picked the slot.
    Cache()[clip->Name()] = std::move(clip);
}

// Sorted, as the map is, so "Boost" comes first. Clips stored by Add are not listed.
std::vector<std::string> ClipLibrary::BuiltInNames() {
    std::vector<std::string> names;
    for (auto& [name, recipe] : Recipes())
        names.push_back(name);
    return names;
}

// Builds on the calling thread and returns when all are done. The results are dropped here because
// the cache keeps them.
void ClipLibrary::Preload() {
    for (auto& name : BuiltInNames())
        Find(name);
}

namespace {
// Owns the preload thread and joins it on destruction, since destroying a std::thread that is
// still joinable ends the program.
struct Preloader {
    std::thread thread;
    std::atomic<bool> stop{false};
    ~Preloader() { Stop(); }
    void Stop() {
        // Set before the join, so the thread quits after the clip it is building and the wait is
        // at most that one clip.
        stop = true;
        if (thread.joinable()) thread.join();
    }
};
Preloader& ThePreloader() {
    static Preloader p;
    return p;
}
}  // namespace

void ClipLibrary::PreloadInBackground() {
    Preloader& p = ThePreloader();
    // A thread that has finished is still joinable until joined, so a second call does nothing
    // until StopPreload has run.
    if (p.thread.joinable()) return;
    // Cleared before the thread starts; a flag left from an earlier stop would end the new run at
    // once.
    p.stop = false;
    p.thread = std::thread([&p] {
        for (auto& name : BuiltInNames()) {
            if (p.stop) return;
            Find(name);
        }
    });
}

// Clips built so far stay cached. Without a running thread this returns at once, and the preload
// can be started again afterwards.
void ClipLibrary::StopPreload() {
    ThePreloader().Stop();
}

}  // namespace Rz
