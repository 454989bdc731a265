#pragma once
// A bot that drives the player's car in the car modes (Chaser, Level mode, Survival) with the
// keys a player has: it closes the briefing with its Start button, then keeps the car in the
// roaming tornado's scoring band (Chaser, Level mode) or well away from it (Survival), steers
// clear of wandering tornadoes, falling stones and the map's edge, and backs out when stuck.
// It reports the run as the same JSON line as the Rampage bot, with its own mode name.
//
//   CarPilot::Install(engine, seed);  // before the first frame; idle outside the car modes
//   ... run frames until CarPilot::Finished() ...
//   std::cout << CarPilot::ResultLine() << "\n";

#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

class CarPilot {
  public:
    // `idle`: it closes the briefing and then touches nothing (a player who does nothing).
    static void Install(Rz::Engine& engine, uint64_t seed, bool idle = false);
    // The current mode is a car mode (the pilot drives, not the Rampage bot).
    static bool Driving();
    static bool Finished();
    // Forgets the finished level, to drive the next car level the same way.
    static void Rearm();
    // {"mode":"chaser"|"level"|"survival","outcome":"win"|"loss","reason":...,"seconds":n,
    //  "score":n,"highScore":n,"health":f,"coinsBefore":n,"coinsAfter":n,"seed":n}
    static std::string ResultLine();
};
