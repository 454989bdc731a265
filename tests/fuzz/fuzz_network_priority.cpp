// The network priority text the server carries inside the project record.

#include <cstdint>
#include <string>
#include <vector>

#include "mediation/NetworkPriority.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<VornikGames::Shared::Networks> list;
    std::string error;
    if (!NetworkPriority::Parse(FuzzText(data, size), list, error)) {
        // Shown in the log: quoted and cut, whatever the server sent.
        FUZZ_CHECK(!error.empty() && error.size() < 600);
        FUZZ_CHECK(error.find('\n') == std::string::npos);
        FUZZ_CHECK(list.empty());
    }
    return 0;
}
