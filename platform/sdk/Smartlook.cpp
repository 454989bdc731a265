#include "platform/sdk/Smartlook.h"

#include "platform/engine/Log.h"
#include "platform/engine/RunState.h"

namespace Rz {

namespace {
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void Smartlook::TrackCustomEvent(const std::string& name) {
    Events().push_back(name);
    Log::Debug("Smartlook custom event: " + name);
}

const std::vector<std::string>& Smartlook::TrackedEvents() {
    return Events();
}

void Smartlook::ResetForTests() {
    Events().clear();
}

namespace {
// Emptied when the last engine of the process goes (see platform/engine/RunState.h).
[[maybe_unused]] const bool kResetWithEngine =
    Rz::RunState::ResetWithEngine(&Smartlook::ResetForTests);
}  // namespace

}  // namespace Rz
