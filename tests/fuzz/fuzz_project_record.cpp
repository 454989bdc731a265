// The project record from the configuration server, read field-tolerantly: any body either
// fails as a whole with a bounded message or gives a record that writes and reads back the same.

#include <cstdint>
#include <string>
#include <vector>

#include "project/ProjectJson.h"
#include "project/ProjectRecords.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace VornikGames::Shared;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Project record;
    std::string error;
    std::vector<std::string> warnings;
    if (!ProjectJson::Read(FuzzText(data, size), record, &error, &warnings)) {
        FUZZ_CHECK(!error.empty() && error.size() < 1000);
        return 0;
    }
    for (const auto& w : warnings)
        FUZZ_CHECK(w.size() < 1000);
    const std::string written = ProjectJson::Write(record);
    Project reread;
    FUZZ_CHECK(ProjectJson::Read(written, reread, &error, &warnings));
    FUZZ_CHECK(warnings.empty());
    FUZZ_CHECK(ProjectJson::Write(reread) == written);
    return 0;
}
