/*
 * Builds requests, checks them and hands the acceptable ones to the shared HttpClient. Get,
 * PostForm and GetToFile fill in the parameters and pass them to Start, which refuses bad text and
 * addresses that do not parse. A refused request still returns a handle, and its failure goes
 * through HttpRequest::Deliver, so callers treat it like any other answer. The escaping and
 * file-name helpers work on text alone.
 */
#include "platform/services/Http.h"

#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/HttpUrl.h"

namespace Rz::Http {
namespace {

// Line breaks matter most here: inside a header value they could end the line and start another
// header.
bool HasControl(std::string_view text) {
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Accepts the characters HTTP allows in a header name, so a space, a colon or an empty name is
// refused.
bool IsToken(std::string_view name) {
    if (name.empty()) return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) !=
                      std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// Where a request breaks the rules for what may be sent, in words fit for a log (never the
// value itself); empty when it is fine.
std::string Refusal(const HttpRequest::Params& params, const FormFields* fields) {
    if (HasControl(params.url)) return "control character in the address";
    for (auto& [name, value] : params.headers) {
        // Tested before the token rule, so a name with a line break is reported as a control
        // character. Such a name is logged as "?" to keep the log line whole.
        if (HasControl(name) || HasControl(value))
            return "control character in header \"" + (HasControl(name) ? "?" : name) + "\"";
        if (!IsToken(name)) return "invalid header name";
    }
    if (fields)
        for (auto& [name, value] : *fields)
            if (HasControl(name) || HasControl(value))
                return "control character in form field \"" + (HasControl(name) ? "?" : name) +
                       "\"";
    return {};
}

// `fields` holds the form values before escaping. They are checked here because the body already
// has them percent-encoded, which would hide a control character.
std::shared_ptr<HttpRequest> Start(HttpRequest::Params params, const FormFields* fields) {
    std::string refusal = Refusal(params, fields);
    if (!refusal.empty()) {
        Log::Error("HTTP " + params.method + " refused: " + refusal);
        auto request = std::make_shared<HttpRequest>(std::move(params));
        HttpRequest::Outcome o;
        o.result = HttpResult::ConnectionError;
        o.error = "Refused: control character in request";
        // Compares against the exact words Refusal returns, so the two texts must change together.
        if (refusal == "invalid header name") o.error = "Refused: invalid header name";
        HttpRequest::Deliver(request, std::move(o));
        return request;
    }
    HttpUrl url;
    std::string error;
    // The parsed parts serve only as a check here; the request carries the address as text. The
    // parameters are moved into it after parsing, which still reads them.
    if (!HttpUrl::Parse(params.url, url, error)) {
        auto request = std::make_shared<HttpRequest>(std::move(params));
        HttpRequest::Outcome o;
        o.result = HttpResult::ConnectionError;
        o.error = error;
        HttpRequest::Deliver(request, std::move(o));
        return request;
    }
    auto request = std::make_shared<HttpRequest>(std::move(params));
    HttpClient::Instance().Submit(request);
    return request;
}

}  // namespace

std::shared_ptr<HttpRequest> Get(std::string url, Headers headers, HttpOptions options) {
    HttpRequest::Params params;
    params.method = "GET";
    params.url = std::move(url);
    params.headers = std::move(headers);
    params.options = options;
    return Start(std::move(params), nullptr);
}

std::shared_ptr<HttpRequest> PostForm(std::string url, FormFields fields, Headers headers,
                                      HttpOptions options) {
    HttpRequest::Params params;
    params.method = "POST";
    params.url = std::move(url);
    params.headers = std::move(headers);
    params.options = options;
    params.contentType = "application/x-www-form-urlencoded";
    for (auto& [name, value] : fields) {
        // The first pair leaves at least its "=" in the body, so later pairs get a separator even
        // if names are empty. The fields a = "1 2" and b = "&" give "a=1%202&b=%26".
        if (!params.body.empty()) params.body += '&';
        params.body += EscapeURL(name);
        params.body += '=';
        params.body += EscapeURL(value);
    }
    // The pointer to the local fields is fine because Start uses it only before returning.
    return Start(std::move(params), &fields);
}

std::shared_ptr<HttpRequest> GetToFile(std::string url, std::string path, HttpOptions options) {
    HttpRequest::Params params;
    params.method = "GET";
    params.url = std::move(url);
    params.filePath = std::move(path);
    params.options = options;
    // Caught before Start, so nothing is sent when there is no place to store the answer.
    if (params.filePath.empty()) {
        auto request = std::make_shared<HttpRequest>(std::move(params));
        HttpRequest::Outcome o;
        o.result = HttpResult::DataProcessingError;
        o.error = "Cannot write file: no path given";
        HttpRequest::Deliver(request, std::move(o));
        return request;
    }
    return Start(std::move(params), nullptr);
}

std::string EscapeURL(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, in which each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so both halves index the table within 0 to 15: byte 0xE9 gives hex[14] and
        // hex[9], "%E9".
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string LastPathSegment(std::string_view url) {
    // Cut first, so a slash inside the query is not taken for part of the path: "/a/b.mp4?x=1/2"
    // gives "b.mp4".
    url = url.substr(0, url.find_first_of("?#"));
    auto scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        url = url.substr(scheme + 3);
        auto slash = url.find('/');
        // With a host but no path, the host would otherwise be returned as the file name.
        if (slash == std::string_view::npos) return {};
        url = url.substr(slash);
    }
    auto last = url.find_last_of('/');
    // A path ending in "/" gives an empty segment, and text without a slash is taken whole.
    std::string_view segment = last == std::string_view::npos ? url : url.substr(last + 1);
    // Never a name that leads out of the folder it is joined to.
    if (segment == "." || segment == "..") return {};
    return std::string(segment);
}

bool WaitAllForTests(double timeoutSeconds) {
    return HttpClient::Instance().WaitIdle(timeoutSeconds);
}

}  // namespace Rz::Http
