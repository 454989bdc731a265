#pragma once
// Named clips of the game, synthesized rather than shipped: the splash sound, the menu and
// gameplay loops, and every effect cue. Scene files name clips; `Find` builds a clip the first
// time it is asked for; `PreloadInBackground` builds the rest on a worker thread, so that
// neither start-up nor a frame that first plays a clip waits for it.
//
// Names: "SplashScreen", "MenusMusic", "GamePlayMusic" (loops), "LevelComplete", "LevelFailed",
// "CountDown" (tick), "VictorySound" (rising arpeggio), "RerizorFailedSound" and
// "CarFailedSound" (falling arpeggios), "ButtonPress" (click), "VirtualItemPurchase",
// "UpgradeSound", "Whoosh", "Crunch", "Hit", "Boost", "Coin", "Thunder", "Explosion",
// "Reward", "TaskCompleted", "WheelSpin" (loop).

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Rz {

class ClipLibrary {
  public:
    // The clip of that name, or nullptr for a name that is neither built in nor added.
    static ClipPtr Find(const std::string& name);
    // Makes a clip of the game's own (or a test's) findable by its name, replacing any other.
    static void Add(ClipPtr clip);
    static std::vector<std::string> BuiltInNames();
    static void Preload();
    // Builds every built-in clip not built yet on a worker thread; returns at once. A second
    // call while one runs does nothing. `StopPreload` ends it after the clip it is building.
    static void PreloadInBackground();
    static void StopPreload();
};

}  // namespace Rz
