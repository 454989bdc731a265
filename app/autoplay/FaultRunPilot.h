#pragma once
// The fault run: while the whole-game bot plays real levels one after another (menus, level
// bots, result panels, the ads at each level end as the game asks for them), this pilot
// watches the mediation against the ad sandbox (MediationWatch) and ends the run once the
// asked number of levels is finished, no full-screen ad is up and the background ads run
// again (when the last level end met a fault, up to three levels later, so that an ad can show
// after it). Its line says whether anything stuck or was paid twice, and counts the ads and
// the faults met.
//
//   FaultRunPilot::Install(engine, levels);   // with MenuPilot, before the first frame
//   ... run until FaultRunPilot::Finished() ...
//   std::cout << FaultRunPilot::ResultLine() << "\n";

#include <string>

#include "platform/engine/Engine.h"

class FaultRunPilot {
  public:
    static void Install(Rz::Engine& engine, int levels);
    static bool Finished();
    // {"faultRun":{"levels":n,"finished":bool,"stuck":[...],"doubleRewards":n,...}}
    static std::string ResultLine();
    // Every level played, nothing stuck or paid twice, ads shown after the faults, and the
    // whole-game bot never stuck on a screen.
    static bool Passed();
};
