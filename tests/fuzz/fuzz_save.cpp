// The save file: scrambled bytes -> code units -> text -> record. Whatever a load accepts must
// be written again and read back to the same record (a value the next load refuses loses the
// player's data).

#include <cstdint>
#include <string>

#include "core/SaveData.h"
#include "core/SaveFileText.h"
#include "platform/serialize/Json.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr char16_t kKey = 0x5A3C;

std::u16string Scramble(std::u16string units) {
    for (auto& u : units)
        u = static_cast<char16_t>(u ^ kKey);
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto units = SaveFileText::DecodeUnits(FuzzText(data, size));
    if (!units) return 0;
    auto text = SaveFileText::Utf16ToUtf8(Scramble(*units));
    if (!text) return 0;
    SaveData record;
    std::string error;
    if (!SaveFileText::ReadRecord(*text, record, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(record == SaveData());
        return 0;
    }
    std::string writeError;
    auto written = Rz::Json::TryWrite(record, &writeError);
    FUZZ_CHECK(written);
    auto again = SaveFileText::Utf8ToUtf16(*written);
    FUZZ_CHECK(again);
    auto bytes = SaveFileText::EncodeUnits(Scramble(*again));
    auto back = SaveFileText::Utf16ToUtf8(Scramble(*SaveFileText::DecodeUnits(bytes)));
    FUZZ_CHECK(back && *back == *written);
    SaveData reread;
    FUZZ_CHECK(SaveFileText::ReadRecord(*back, reread, error));
    FUZZ_CHECK(reread == record);
    return 0;
}
