#pragma once
// The bot's hands outside a level: from the splash it taps through the screens like a player
// (tutorial, main menu, mode and environment, level and player selection, where it buys an
// upgrade when it can afford one), plays each unlocked mode in turn (the level-playing bots
// steer inside the level), answers the result panel and goes back to the menu. It prints one
// JSON line per finished level, with the scenes it went through since the menu. A screen on
// which it finds nothing to press for 30 s is a failure: a line says so and the run stops.
//
//   MenuPilot::Install(engine, seed);          // before the first frame
//   ... run frames until the time is up or MenuPilot::Failed() ...
//   return MenuPilot::ExitCode();

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

class MenuPilot {
  public:
    static constexpr double kStuckSeconds = 30.0;

    static void Install(Rz::Engine& engine, uint64_t seed);
    static bool Failed();
    // 0 unless the bot got stuck.
    static int ExitCode();
    // The result lines printed so far (tests read them).
    static const std::vector<std::string>& Lines();
};
