// The framework's settings asset "LumoSettings", read field-tolerantly: one bad field keeps its
// default, and whatever is read is writable again.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "project/LumoSettings.h"
#include "project/ProjectJson.h"
#include "tests/fuzz/FuzzSupport.h"

using VornikGames::Lumo::Settings::LumoSettings;
namespace ProjectJson = VornikGames::Shared::ProjectJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LumoSettings settings;
    std::string error;
    std::vector<std::string> warnings;
    if (!ProjectJson::Read(FuzzText(data, size), settings, &error, &warnings)) return 0;
    FUZZ_CHECK(std::isfinite(settings.FadeSpeed) && std::isfinite(settings.PauseTimeScale));
    FUZZ_CHECK(Rz::Json::TryWrite(settings));
    return 0;
}
