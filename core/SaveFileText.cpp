/*
 * Converts save text between UTF-8 and UTF-16 code units, stores scrambled units as bytes, and
 * reads the resulting JSON into a SaveData. Saving runs Utf8ToUtf16, the XOR in Lumo_SaveSystem,
 * then EncodeUnits; loading runs DecodeUnits, the same XOR, Utf16ToUtf8 and ReadRecord. The text
 * conversions refuse unpaired surrogates, while the unit conversions let them through, because the
 * XOR can turn an ordinary character into one.
 */
#include "core/SaveFileText.h"

#include "core/SaveData.h"
#include "platform/serialize/Json.h"

namespace SaveFileText {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Reads one sequence at `i` as a code point (surrogates allowed); false when malformed.
bool ReadSequence(std::string_view s, size_t& i, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        i += 1;
        return true;
    }
    // The lead byte gives the length, its payload bits and the smallest code point that needs that
    // length. A stray continuation byte or a lead of 0xF8 and above matches no case and is
    // refused.
    int len = 0;
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // For example C0 80 decodes to 0, below the two-byte minimum 0x80, and is refused. `i` moves
    // only on success.
    if (cp < min || cp > 0x10FFFF) return false;  // overlong or out of range
    i += len;
    return true;
}

// Takes one 16-bit unit, so three bytes are the most it writes; a surrogate is written like any
// other value, 0xD83D as ED A0 BD.
void AppendUnit(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

bool IsSurrogate(uint32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp;
        if (!ReadSequence(text, i, cp) || IsSurrogate(cp)) return std::nullopt;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into the pair D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return std::nullopt;
            // The `++i` consumes the low half, so the loop does not meet it again as an unpaired
            // one.
            uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            AppendUnit(out, u);
        }
    }
    return out;
}

std::string EncodeUnits(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units)
        AppendUnit(out, u);
    return out;
}

// Undoes EncodeUnits; surrogates must be accepted here, or some scrambled saves could not be read
// back.
std::optional<std::u16string> DecodeUnits(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp;
        if (!ReadSequence(bytes, i, cp)) return std::nullopt;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool ReadRecord(std::string_view text, SaveData& record, std::string& error) {
    Rz::Json::ReadOptions options;
    options.limits.maxBytes = kMaxRecordBytes;
    options.limits.maxDepth = 16;
    std::string parseError;
    Rz::Json::Value value = Rz::Json::Parse(text, &parseError, options.limits);
    if (value.is_discarded()) {
        error = parseError;
        return false;
    }
    if (!value.is_object()) {
        error = "not a record";
        return false;
    }
    // Fields are read into a copy, so a failure partway through leaves the caller's record as it
    // was.
    SaveData copy = record;
    Rz::Json::ReadContext ctx;
    ctx.options = options;
    if (!Rz::Json::ReadValue(value, copy, ctx)) {
        error = ctx.error;
        return false;
    }
    record = std::move(copy);
    return true;
}

}  // namespace SaveFileText
