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
    // Who holds the controls: the bot, seeded random input (a measure of how hard the level
    // is for someone who does not look), or nobody once the briefing is closed.
    enum class Pilot { Bot, Random, Idle };

    // Adds the bot to `engine`. It plays on the save record as it finds it.
    static void Install(Rz::Engine& engine, uint64_t seed, Pilot pilot = Pilot::Bot);
    // The level has ended and its result (coins, save file) is settled.
    static bool Finished();
    // Forgets the finished level, to play the next Rampage level the same way.
    static void Rearm();
    // {"mode":"rampage","pilot":"bot"|"random"|"idle","outcome":"win"|"loss","reason":...,
    //  "seconds":...,"lastObjectiveSecond":s|null,"growthLevel":...,"fences":n,"fencesTotal":n,
    //  ... "coinsBefore":n,"coinsAfter":n}
    static std::string ResultLine();
};
