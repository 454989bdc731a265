// The older plain save "SavedGame.json": text -> record. What it accepts is written as the new
// save and must read back the same.

#include <cstdint>
#include <string>

#include "core/SaveData.h"
#include "core/SaveFileText.h"
#include "platform/serialize/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveData record;
    std::string error;
    if (!SaveFileText::ReadRecord(FuzzText(data, size), record, error)) {
        FUZZ_CHECK(!error.empty() && error.size() < 1000);
        return 0;
    }
    auto written = Rz::Json::TryWrite(record);
    FUZZ_CHECK(written);
    SaveData reread;
    FUZZ_CHECK(SaveFileText::ReadRecord(*written, reread, error));
    FUZZ_CHECK(reread == record);
    return 0;
}
