#pragma once
// Stand-in for the user-recording analytics service: custom events are kept in memory (tests
// read them) and written to the engine log at debug level.

#include <string>
#include <vector>

namespace Rz {

class Smartlook {
  public:
    static void TrackCustomEvent(const std::string& name);
    static const std::vector<std::string>& TrackedEvents();
    static void ResetForTests();
};

}  // namespace Rz
