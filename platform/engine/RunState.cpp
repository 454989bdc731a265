/*
 * Keeps one process-wide list of distinct reset functions and runs them in the order they were
 * added.
 */
#include "platform/engine/RunState.h"

#include <algorithm>
#include <vector>

namespace Rz::RunState {

namespace {
std::vector<void (*)()>& Resets() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

bool ResetWithEngine(void (*reset)()) {
    auto& resets = Resets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
    return true;
}

void ResetAll() {
    for (void (*reset)() : Resets())
        reset();
}

}  // namespace Rz::RunState
