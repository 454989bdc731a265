/*
 * Turns the server's priority text into a list of networks, all or nothing: Parse reads the JSON
 * under tight limits, passes each item to ParseNetwork and stops at the first one it can't read.
 */
#include "mediation/NetworkPriority.h"

#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"

namespace NetworkPriority {

namespace {

using VornikGames::Shared::Networks;

// A string is looked up by name. A number has to pass IntegerOf and is then cast as it is, which
// is how numbers without a member get through.
bool ParseNetwork(const Rz::Json::Value& item, Networks& out) {
    if (item.is_string()) return VornikGames::Shared::TryParse(item.get<std::string>(), out);
    int32_t n = 0;
    std::string why;
    if (item.is_number() && Rz::Json::detail::IntegerOf(item, n, why)) {
        out = static_cast<Networks>(n);
        return true;
    }
    return false;
}

}  // namespace

bool Parse(std::string_view text, std::vector<Networks>& out, std::string& error) {
    // A flat list of a few names: anything deeper or longer is not one.
    Rz::Json::ParseLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.maxDepth = 4;
    std::string parseError;
    Rz::Json::Value parsed = Rz::Json::Parse(text, &parseError, limits);
    if (!parsed.is_array()) {
        error = "is not a list of networks: " + Rz::Log::Quote(text);
        return false;
    }
    // Collected apart from `out`, so a failure halfway leaves the caller's list untouched. An
    // empty array succeeds and gives an empty list.
    std::vector<Networks> list;
    for (const auto& item : parsed) {
        Networks n{};
        if (!ParseNetwork(item, n)) {
            error = "has an unknown network " +
                    (item.is_string() ? Rz::Log::Quote(item.get<std::string>(), 60)
                                      : Rz::Json::detail::Dump(item, -1).substr(0, 60)) +
                    ": " + Rz::Log::Quote(text);
            return false;
        }
        list.push_back(n);
    }
    out = std::move(list);
    return true;
}

}  // namespace NetworkPriority
