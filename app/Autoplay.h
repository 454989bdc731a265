#pragma once
// A bot that plays the Rampage level like a player: it feeds the two sticks, hunts the nearest
// prop of the current objective's kind, keeps clear of hazard boxes and of props it may not
// break yet, smashes cars from the car level on, and reports the run as one JSON line.
//
//   Autoplay::Install(engine, seed);          // before the first frame
//   ... run frames until Autoplay::Finished() ...
//   std::cout << Autoplay::ResultLine() << "\n";

#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

class Autoplay {
  public:
    // Adds the bot to `engine`. It plays on the save record as it finds it.
    static void Install(Rz::Engine& engine, uint64_t seed);
    // The level has ended and its result (coins, save file) is settled.
    static bool Finished();
    // {"mode":"rampage","outcome":"win"|"loss","reason":...,"seconds":...,"growthLevel":...,
    //  "fences":n,"fencesTotal":n,... "coinsBefore":n,"coinsAfter":n}
    static std::string ResultLine();
};
