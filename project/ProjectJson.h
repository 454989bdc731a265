#pragma once
// JSON for the server's records, through the engine's one JSON reader: keys matched regardless
// of letter case, unknown keys ignored, missing keys left as they are, `null` read as absent
// (an empty optional, an empty string or list, a default record, false or 0). std::optional lets
// a reader tell a missing list from an empty one.
//
// Reading is field-tolerant: a value that does not fit its field (text where a number belongs,
// a number outside 32 bits) leaves that field as it was and adds one warning naming the key;
// every other field is read. Text that is not JSON, too large or nested too deep fails as a
// whole, and then the record is left untouched.

#include <string>
#include <string_view>
#include <vector>

#include "platform/serialize/Json.h"

namespace VornikGames::Shared::ProjectJson {

using Value = Rz::Json::Value;

// A server body or an asset of settings: a megabyte is far more than any of them needs.
inline Rz::Json::ReadOptions Options() {
    Rz::Json::ReadOptions o;
    o.caseInsensitiveKeys = true;
    o.nullIsDefault = true;
    o.tolerant = true;
    o.limits.maxBytes = 1u << 20;
    o.limits.maxDepth = 32;
    return o;
}

// Reads an already parsed value into `record`; `warnings` receives one line per field that kept
// its value. False (with `error`) only when the value is not an object.
template <class T>
bool ReadValue(const Value& j, T& record, std::string* error = nullptr,
               std::vector<std::string>* warnings = nullptr) {
    Rz::Json::ReadContext ctx;
    ctx.options = Options();
    T copy = record;
    if (!Rz::Json::ReadValue(j, copy, ctx)) {
        if (error) *error = ctx.error;
        return false;
    }
    if (warnings) *warnings = std::move(ctx.warnings);
    record = std::move(copy);
    return true;
}

// Parses `text` into `record`. On failure `record` is left untouched and `error` says why.
template <class T>
bool Read(std::string_view text, T& record, std::string* error = nullptr,
          std::vector<std::string>* warnings = nullptr) {
    std::string parseError;
    Value j = Rz::Json::Parse(text, &parseError, Options().limits);
    if (j.is_discarded()) {
        if (error) *error = parseError;
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "expected an object";
        return false;
    }
    return ReadValue(j, record, error, warnings);
}

template <class T>
Value ToValue(const T& record) {
    return Rz::Json::ToValue(record);
}

// Keys in declaration order; absent values as null.
template <class T>
std::string Write(const T& record, bool pretty = false) {
    return Rz::Json::Write(record, pretty);
}

}  // namespace VornikGames::Shared::ProjectJson
