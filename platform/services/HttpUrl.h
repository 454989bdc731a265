#pragma once
// An http or https address split into what the transport needs: origin and request target.
// Parse refuses addresses the transport cannot send safely (credentials, odd host names) and
// percent-encodes characters that may not appear raw in a request line (spaces, non-ASCII).

#include <string>
#include <string_view>

namespace Rz {

struct HttpUrl {
    bool secure = false;  // https
    std::string host;     // IPv6 literals keep their brackets
    int port = 0;
    std::string target;  // path and query, starting with "/", fragment dropped

    // "http://host:port"
    std::string Origin() const;
    // Same scheme, host (letter case ignored) and port.
    bool SameOrigin(const HttpUrl& other) const;
    // The address a redirect's Location points to, seen from `base`.
    static std::string Resolve(const HttpUrl& base, std::string_view location);

    // False with `error` set ("Unsupported protocol", "Malformed URL") when unusable.
    static bool Parse(std::string_view url, HttpUrl& out, std::string& error);
};

}  // namespace Rz
