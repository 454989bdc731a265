/*
 * Splits an address into scheme, host, port and request target, and turns a redirect's location
 * back into a full address. Parse is where addresses are checked; Resolve just joins text, so its
 * result has to go through Parse before use. Origin and SameOrigin rely on the port Parse fills
 * in, including the scheme's default. The host keeps its letter case, which matters only in
 * comparisons and is ignored there.
 */
#include "platform/services/HttpUrl.h"

#include <cctype>

namespace Rz {
namespace {

// Only the text is lowered, so the prefix must be given in lower case. The cast keeps tolower
// defined for bytes above 127.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool HostCharOk(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// Characters a request line may carry as they are; everything else is percent-encoded. '%' is
// kept so that addresses already encoded stay as they are.
bool TargetCharOk(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return false;
        default:
            return true;
    }
}

}  // namespace

std::string HttpUrl::Origin() const {
    return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port);
}

bool HttpUrl::SameOrigin(const HttpUrl& other) const {
    if (secure != other.secure || port != other.port || host.size() != other.host.size())
        return false;
    for (size_t i = 0; i < host.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(host[i])) !=
            std::tolower(static_cast<unsigned char>(other.host[i])))
            return false;
    return true;
}

// With a base target of /a/b?x=1, "/c" replaces the whole target, "c" gives /a/c and "?y=2" gives
// /a/b?y=2. A location starting with "//" brings its own host and takes only the scheme from the
// base.
std::string HttpUrl::Resolve(const HttpUrl& base, std::string_view location) {
    if (StartsWithNoCase(location, "http://") || StartsWithNoCase(location, "https://"))
        return std::string(location);
    if (location.substr(0, 2) == "//")
        return std::string(base.secure ? "https:" : "http:") + std::string(location);
    if (!location.empty() && location.front() == '/') return base.Origin() + std::string(location);
    // The query goes first because it may contain slashes: /a/b?x=c/d has to give /a/ and not
    // /a/b?x=c/.
    std::string_view path = std::string_view(base.target).substr(0, base.target.find('?'));
    path = path.substr(0, path.find_last_of('/') + 1);
    // Without any slash, npos + 1 wraps to 0 and leaves the path empty.
    if (path.empty()) path = "/";
    if (!location.empty() && location.front() == '?')
        path = std::string_view(base.target).substr(0, base.target.find('?'));
    return base.Origin() + std::string(path) + std::string(location);
}

// The result is reset first and filled in along the way, so after a false return it can be half
// filled and must not be used.
bool HttpUrl::Parse(std::string_view url, HttpUrl& out, std::string& error) {
    out = HttpUrl{};
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        out.secure = true;
        rest = url.substr(8);
    } else {
        error = "Unsupported protocol";
        return false;
    }
    out.port = out.secure ? 443 : 80;

    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view{} : rest.substr(end);

    // user:password@host would put a credential where logs and proxies see it.
    if (authority.find('@') != std::string_view::npos || authority.empty()) {
        error = "Malformed URL";
        return false;
    }
    std::string_view portText;
    // An IPv6 literal has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" gives host "[::1]" and port 8080. front() relies on the check for an empty
    // authority above.
    if (authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "Malformed URL";
            return false;
        }
        for (char c : authority.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                error = "Malformed URL";
                return false;
            }
        out.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "Malformed URL";
                return false;
            }
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        for (char c : out.host)
            if (!HostCharOk(c)) {
                error = "Malformed URL";
                return false;
            }
    }
    // Catches an authority such as ":80", which is not empty but names no host.
    if (out.host.empty() || out.host == "[]") {
        error = "Malformed URL";
        return false;
    }
    // "host:" with nothing after the colon keeps the default port.
    if (!portText.empty()) {
        int port = 0;
        for (char c : portText) {
            // Testing the range before each further digit keeps the number at 655359 or less, so a
            // long run of digits cannot overflow the int.
            if (!std::isdigit(static_cast<unsigned char>(c)) || port > 65535) {
                error = "Malformed URL";
                return false;
            }
            port = port * 10 + (c - '0');
        }
        // The loop does not test the value after the last digit, so 65536 is caught here, as is 0.
        if (port <= 0 || port > 65535) {
            error = "Malformed URL";
            return false;
        }
        out.port = port;
    }

    tail = tail.substr(0, tail.find('#'));
    static const char hex[] = "0123456789ABCDEF";
    // An address without a path still needs one: "?x=1" becomes "/?x=1".
    if (tail.empty() || tail.front() != '/') out.target = "/";
    for (char ch : tail) {
        auto c = static_cast<unsigned char>(ch);
        if (TargetCharOk(c)) {
            out.target += ch;
        } else {
            out.target += '%';
            // The high four bits, then the low four: a space, 0x20, becomes "%20", and the two
            // UTF-8 bytes of é become "%C3%A9".
            out.target += hex[c >> 4];
            out.target += hex[c & 15];
        }
    }
    return true;
}

}  // namespace Rz
