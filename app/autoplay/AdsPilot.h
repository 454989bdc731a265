#pragma once
// A bot for the ad side of the game: it plays a number of level ends as the level controller
// asks for ads (the result's interstitial, the revive and free-coins rewarded videos, a double
// tap now and then), answers the full-screen test ads like a player (closing after the reward,
// sometimes before it), and watches the mediation for what must never happen: a state that
// sticks (a show, the background-ads pause or the app-open loader held far past the time
// limits), a reward paid twice for one show, or no ad shown any more after a fault.
//
//   AdsPilot::Install(engine, levels, seed);   // before the first frame
//   ... run until AdsPilot::Finished() ...
//   std::cout << AdsPilot::ResultLine() << "\n";

#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

class AdsPilot {
  public:
    static void Install(Rz::Engine& engine, int levels, uint64_t seed);
    static bool Installed();
    static bool Finished();
    // {"adPilot":{"levels":n,"finished":bool,"stuck":[...],"doubleRewards":n,...}}
    static std::string ResultLine();
    // Whether the run met every check (for the exit code).
    static bool Passed();
};
