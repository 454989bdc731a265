#include "app/Registration.h"

#include <iostream>

#include "platform/engine/Log.h"

namespace Rerizor {

void RegisterAllComponents() {}

void InstallModules(Rz::Engine&, const AppOptions&) {}

void ApplyGameOptions(const AppOptions&) {}

bool AfterFrame(Rz::Engine&, const AppOptions&) {
    return false;
}

int FinishRun(Rz::Engine&, const AppOptions&) {
    return 0;
}

int RunWindow(Rz::Engine&, const AppOptions&) {
    std::cerr << "rerizor: the windowed runner is not built yet; use --headless\n";
    return 1;
}

}  // namespace Rerizor
