#pragma once
// Text conversions of the save file. The file's scrambling works on UTF-16 code units, and a
// scrambled unit may land in the surrogate range, which has no UTF-8 form. Each unit is
// therefore stored on its own in the generalized (three-byte) UTF-8 form that allows lone
// surrogates, so all 65,536 unit values round-trip; units outside the surrogate range come out
// exactly as plain UTF-8 would write them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SaveData;

namespace SaveFileText {

// The save holds a few dozen values; a text far larger than that is not a save.
inline constexpr size_t kMaxRecordBytes = 1u << 20;

// Reads the record's JSON `text` over `record`. Only an object is a record (`null` or a number
// is refused, not read as "nothing changed"); a number its field cannot hold exactly is refused
// naming the key. On failure `record` is unchanged and `error` says why.
bool ReadRecord(std::string_view text, SaveData& record, std::string& error);

// Valid UTF-8 to UTF-16 (characters above U+FFFF become surrogate pairs); nothing for
// malformed input.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; nothing when a surrogate is unpaired.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units);
// Every unit as its own 1-3 byte sequence, surrogates included.
std::string EncodeUnits(std::u16string_view units);
// The inverse of EncodeUnits; also accepts 4-byte sequences (read as a surrogate pair). Nothing
// for bytes that are not such a sequence.
std::optional<std::u16string> DecodeUnits(std::string_view bytes);

}  // namespace SaveFileText
