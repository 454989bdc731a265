#include "platform/sdk/Smartlook.h"

#include "platform/engine/Log.h"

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

}  // namespace Rz
