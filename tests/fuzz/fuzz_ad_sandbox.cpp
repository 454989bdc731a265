// The ad sandbox settings file (latency, fill rate and errors per network).

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/sdk/SandboxAds.h"
#include "platform/serialize/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rz::SandboxSettings settings;
    std::string error;
    if (!Rz::Json::Read(FuzzText(data, size), settings, &error)) {
        // A refusal must explain itself, in under 1000 bytes however long the input is.
        FUZZ_CHECK(!error.empty() && error.size() < 1000);
        return 0;
    }
    // JSON has no infinity or NaN, so a non-finite number accepted here would have no written
    // form.
    FUZZ_CHECK(std::isfinite(settings.rewardedCountdown) &&
               std::isfinite(settings.overlayAutoClose));
    FUZZ_CHECK(Rz::Json::TryWrite(settings));
    return 0;
}
