#pragma once
// Number text of the analytics log lines: the shortest decimal that reads back as the same
// float ("100", "2.5").

#include <charconv>
#include <string>

namespace PivraAnalyticsText {

inline std::string Number(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace PivraAnalyticsText
