/*
 * Runs an HTTP server on a thread of its own that hands out a project record, takes in user
 * reviews, answers a region query and a ping, and sends video files, with switchable modes that
 * make it fail on purpose. Start registers the routes, binds and waits for the loop; Stop ends it
 * and joins the thread. Project and review requests pass ApplyMode, then Admit, then do their own
 * work. Handlers share settings, modes and counters with the public setters and getters under one
 * mutex, mostly copying what they need and working on the copy, so a setter takes effect from the
 * next request.
 */
#include "tools/config_server/ConfigServer.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#error "cpp-httplib must be compiled with its pkg-config definitions (CPPHTTPLIB_OPENSSL_SUPPORT)"
#endif
#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace Rz {
namespace {

using Params = std::map<std::string, std::string>;

// Value of one hex digit in either case, or -1 for any other character, which lets Decode test
// both digits before it uses them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes URL form encoding in one pass: "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign
// without two hex digits after it is kept as it stands, and decoded output is not decoded again,
// so "%2541" gives "%41".
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&b=2" into a map (first value of a name wins). Query and form body are parsed apart, so
// a value in the body never stands in for one the query must carry.
Params ParsePairs(std::string_view text) {
    Params out;
    while (!text.empty()) {
        // Splits come before decoding, so an encoded "&" or "=" stays part of its value: "a=1%262"
        // gives "1&2".
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first "=" splits, so "a=b=c" has the value "b=c". A name without "=" gets an
        // empty value.
        size_t eq = pair.find('=');
        std::string name = Decode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
        // emplace leaves an entry that already exists alone, which is what makes the first value
        // win.
        out.emplace(std::move(name), std::move(value));
    }
    return out;
}

// Works on the raw request target, so nothing from the body can get in. Without a question mark
// the map is empty.
Params QueryOf(const httplib::Request& req) {
    auto q = req.target.find('?');
    return q == std::string::npos ? Params{}
                                  : ParsePairs(std::string_view(req.target).substr(q + 1));
}

bool SameSecret(const std::string& a, const std::string& b) {
    // Timing does not tell how much of a guessed signature was right.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // The loop runs over b, so pass the expected value as b: the number of steps then does not
    // depend on what the client sent. A shorter a is filled up with zeros, and since |= can only
    // add bits, a difference in length is never lost.
    for (size_t i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    return diff == 0;
}

// True only if the whole text is a decimal number that fits an int. "12a", " 12", "+12" and an
// empty text fail; "-3" passes. Review relies on this to call std::stoi without an exception.
bool IsInteger(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

void Reply(httplib::Response& res, int status, const std::string& detail) {
    res.status = status;
    res.set_content(nlohmann::json{{"detail", detail}}.dump(), "application/json");
}

}  // namespace

// The route handlers keep a reference to this object, so it must stay at one address and outlive
// the server thread.
struct ConfigServer::Impl {
    mutable std::mutex mutex;
    ConfigServerSettings settings;
    ConfigServerMode mode = ConfigServerMode::Normal;
    // Used in Status mode only, as slowMs is in Slow mode only.
    int modeStatus = 500;
    int slowMs = 2000;
    // Counts requests that got a record; those turned away earlier are left out. videoRequests, in
    // contrast, also counts the ones that fail.
    int projectRequests = 0;
    VideoServeMode videoMode = VideoServeMode::Normal;
    int videoRequests = 0;
    std::vector<ConfigServerReview> reviews;
    // The decoded "pid,platform,version" of the last request that got a record.
    std::string lastQuery;

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic because the Slow wait reads it without taking the mutex.
    std::atomic<bool> stopping{false};
    int port = -1;

    void Video(const httplib::Request& req, httplib::Response& res) {
        std::string folder;
        VideoServeMode m;
        {
            std::lock_guard lock(mutex);
            folder = settings.videosFolder;
            m = videoMode;
            ++videoRequests;
        }
        // The part captured by the route's pattern. It cannot hold a slash but may hold dots,
        // hence the check for ".." below.
        const std::string name = req.matches[1];
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (folder.empty() || name.find("..") != std::string::npos || !in) {
            Reply(res, 404, "No such video");
            return;
        }
        if (m == VideoServeMode::Fail) {
            Reply(res, 500, "Test mode: video downloads fail");
            return;
        }
        // The provider below runs after this method has returned, so the lambda shares ownership
        // of the bytes.
        auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
        // In Cut mode the full size is announced but half is sent: of 1000 bytes, 500 go out, and
        // the call at offset 500 returns false.
        const size_t cut = m == VideoServeMode::Cut ? body->size() / 2 : body->size();
        res.status = 200;
        res.set_content_provider(
            body->size(), "video/mp4",
            [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                if (offset >= cut) return false;  // drops the connection mid-body
                // The server may ask for more than is left before the cut; the smaller of the two
                // is sent, and it asks again from the new offset.
                sink.write(body->data() + offset, std::min(length, cut - offset));
                return true;
            });
    }

    // True when the test mode already answered.
    bool ApplyMode(httplib::Response& res) {
        ConfigServerMode m;
        int status, delay;
        {
            std::lock_guard lock(mutex);
            m = mode;
            status = modeStatus;
            delay = slowMs;
        }
        switch (m) {
            case ConfigServerMode::Normal:
                return false;
            case ConfigServerMode::Status:
                Reply(res, status, "Test mode: status " + std::to_string(status));
                return true;
            case ConfigServerMode::Garbage:
                res.status = 200;
                // Status and content type look right, so a client can notice the trouble only when
                // it parses the body.
                res.set_content("<html>this is not the record</html>\x01{", "application/json");
                return true;
            case ConfigServerMode::Slow: {
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
                // Waits in short steps so that Stop, which joins the server thread, is not held up
                // for the whole delay.
                while (!stopping && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Slow mode only delays: false sends the request on to its normal answer.
                return false;
            }
        }
        return false;
    }

    // Signature and query checks shared by both requests; false when already answered.
    bool Admit(const httplib::Request& req, httplib::Response& res, Params& query) {
        std::string expected;
        {
            std::lock_guard lock(mutex);
            expected = settings.signature;
        }
        // With no signature configured, every request that gets here is refused, whatever header
        // it carries.
        if (expected.empty() || !req.has_header("signature") ||
            !SameSecret(req.get_header_value("signature"), expected)) {
            Reply(res, 401, "Invalid signature");
            return false;
        }
        query = QueryOf(req);
        // An empty value counts as missing. The first name that fails is the one reported.
        for (const char* name : {"pid", "platform", "version"}) {
            auto it = query.find(name);
            if (it == query.end() || it->second.empty()) {
                Reply(res, 400, std::string("Missing query value: ") + name);
                return false;
            }
        }
        if (!IsInteger(query["pid"])) {
            Reply(res, 400, "Query value pid is not a number");
            return false;
        }
        return true;
    }

    void Project(const httplib::Request& req, httplib::Response& res) {
        // The mode comes before the signature check, so a test mode also answers requests that
        // Admit would refuse.
        if (ApplyMode(res)) return;
        Params query;
        if (!Admit(req, res, query)) return;
        std::string record, file;
        {
            std::lock_guard lock(mutex);
            record = settings.recordJson;
            file = settings.recordFile;
        }
        // A record file wins over the JSON text. It is read again for each request, so an edited
        // file is served without a restart.
        if (!file.empty()) {
            auto text = Files::ReadAllText(file);
            if (!text) {
                Reply(res, 500, "Project record unavailable");
                return;
            }
            record = std::move(*text);
        }
        if (record.empty()) {
            Reply(res, 404, "Project not found");
            return;
        }
        {
            std::lock_guard lock(mutex);
            ++projectRequests;
            lastQuery = query["pid"] + "," + query["platform"] + "," + query["version"];
        }
        // A record may name this server's own videos as "${CONFIG_SERVER}/vornikads/...".
        const std::string token = "${CONFIG_SERVER}";
        std::string base;
        {
            std::lock_guard lock(mutex);
            base = "http://" + settings.host + ":" + std::to_string(port);
        }
        // The search goes on behind the inserted text, so that text is never scanned for the token
        // again and the loop must end.
        for (size_t at = record.find(token); at != std::string::npos;
             at = record.find(token, at + base.size()))
            record.replace(at, token.size(), base);
        res.status = 200;
        res.set_content(record, "application/json");
    }

    void Review(const httplib::Request& req, httplib::Response& res) {
        if (ApplyMode(res)) return;
        Params query;
        if (!Admit(req, res, query)) return;
        ConfigServerReview review;
        review.pid = query["pid"];
        review.platform = query["platform"];
        review.version = query["version"];
        review.userId = req.get_header_value("userid");
        if (review.userId.empty()) {
            Reply(res, 400, "Missing header: userid");
            return;
        }
        Params form = ParsePairs(req.body);
        // A missing rating is created here as an empty string, which IsInteger refuses, so it gets
        // the same 400 as a malformed one. A missing review text is accepted as empty.
        if (!IsInteger(form["rating"])) {
            Reply(res, 400, "Form field rating is not a number");
            return;
        }
        review.rating = std::stoi(form["rating"]);
        review.review = form["review"];

        nlohmann::json line = {{"pid", review.pid},         {"platform", review.platform},
                               {"version", review.version}, {"userid", review.userId},
                               {"rating", review.rating},   {"review", review.review}};
        // Without indentation, and with line breaks in the text escaped by JSON, each review takes
        // exactly one line of the file. Invalid UTF-8 is replaced, where the default handler would
        // throw.
        std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Held over the append and the push_back, so that the file and the list get reviews in the
        // same order.
        std::lock_guard lock(mutex);
        if (!settings.reviewsFile.empty()) {
            int fd = ::open(settings.reviewsFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                            0644);
            // A short write counts as a failure too. The client then gets 500 and the review is
            // not added to the list.
            bool ok = fd >= 0 &&
                      ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            if (!ok) {
                Log::Error("Config server: cannot append to \"" + settings.reviewsFile + "\"");
                Reply(res, 500, "Review not stored");
                return;
            }
        }
        reviews.push_back(std::move(review));
        res.status = 200;
        res.set_content(nlohmann::json{{"message", "Review added"}, {"detail", ""}}.dump(),
                        "application/json");
    }
};

ConfigServer::ConfigServer(ConfigServerSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

// The thread must be joined before Impl goes, because the handlers use it and a joinable
// std::thread ends the program when destroyed.
ConfigServer::~ConfigServer() {
    Stop();
}

// Returns the port in use, or -1 if the server could not bind or did not get going. A running
// server is stopped first, so calling this again restarts it.
int ConfigServer::Start(int port) {
    Stop();
    Impl& s = *impl_;
    // Stop leaves the flag set; if it stayed so, Slow mode would not wait at all after a restart.
    s.stopping = false;
    s.server = std::make_unique<httplib::Server>();
    s.server->set_payload_max_length(64 * 1024);
    s.server->Get("/lumo/project", [&s](const httplib::Request& req, httplib::Response& res) {
        s.Project(req, res);
    });
    s.server->Get("/getconfig/pubvendors", [&s](const httplib::Request&, httplib::Response& res) {
        if (s.ApplyMode(res)) return;
        std::string region;
        {
            std::lock_guard lock(s.mutex);
            region = s.settings.region;
        }
        // An unknown region is answered like "gdpr"; any other text, an empty one included, gives
        // false.
        const bool inEea = region == "gdpr" || region == "unknown";
        res.status = 200;
        res.set_content(nlohmann::json{{"is_request_in_eea_or_unknown", inEea}}.dump(),
                        "application/json");
    });
    s.server->Post("/review/add", [&s](const httplib::Request& req, httplib::Response& res) {
        s.Review(req, res);
    });
    s.server->Get(R"(/vornikads/videos/([A-Za-z0-9_.-]+))",
                  [&s](const httplib::Request& req, httplib::Response& res) { s.Video(req, res); });
    // The game's connectivity probe: answered like any request of the test modes.
    s.server->Get("/ping", [&s](const httplib::Request&, httplib::Response& res) {
        if (s.ApplyMode(res)) return;
        res.status = 200;
        res.set_content("ok", "text/plain");
    });
    std::string host;
    {
        std::lock_guard lock(s.mutex);
        host = s.settings.host;
        if (s.settings.signature.empty())
            Log::Warning("Config server: no signature configured; every request gets 401");
    }
    // Port 0 lets the system choose a free one, and the call returns which. bind_to_port only
    // tells success or failure, so its result is turned into the port or -1.
    int bound = port == 0 ? s.server->bind_to_any_port(host.c_str())
                          : (s.server->bind_to_port(host.c_str(), port) ? port : -1);
    if (bound <= 0) {
        Log::Error("Config server: cannot listen on " + host + ":" + std::to_string(port));
        // Without a server object, IsRunning reports false and a later Stop has nothing to do.
        s.server.reset();
        return -1;
    }
    // Set before the thread starts, because Project builds video addresses from it.
    s.port = bound;
    httplib::Server* server = s.server.get();
    s.thread = std::thread([server] { server->listen_after_bind(); });
    // The library has no "ready" signal: wait until its loop runs.
    for (int i = 0; i < 1000 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // After about a second without a running loop the start counts as failed, and Stop clears up
    // what was begun.
    if (!server->is_running()) {
        Stop();
        return -1;
    }
    return bound;
}

// The order matters: the flag ends Slow waits, stop() makes the listening call return, the join
// waits for it, and only then may the server go, since the thread uses it through a plain pointer.
// Does nothing when no server exists. Settings, counters and stored reviews are kept for the next
// Start.
void ConfigServer::Stop() {
    Impl& s = *impl_;
    if (!s.server) return;
    s.stopping = true;
    s.server->stop();
    if (s.thread.joinable()) s.thread.join();
    s.server.reset();
    s.port = -1;
}

bool ConfigServer::IsRunning() const {
    return impl_->server && impl_->server->is_running();
}

int ConfigServer::Port() const {
    return impl_->port;
}

// A host with a colon is an IPv6 address and needs brackets in a URL. The port is -1 unless the
// server has been started, so call this after Start.
std::string ConfigServer::BaseURL() const {
    std::lock_guard lock(impl_->mutex);
    std::string host = impl_->settings.host;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port);
}

void ConfigServer::SetRecordJson(std::string json) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.recordJson = std::move(json);
}

// Takes precedence over the JSON text while it is not empty; an empty path brings the text back
// into use.
void ConfigServer::SetRecordFile(std::string path) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.recordFile = std::move(path);
}

void ConfigServer::SetSignature(std::string signature) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.signature = std::move(signature);
}

void ConfigServer::SetReviewsFile(std::string path) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.reviewsFile = std::move(path);
}

void ConfigServer::SetVideosFolder(std::string path) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.videosFolder = std::move(path);
}

void ConfigServer::SetVideoMode(VideoServeMode mode) {
    std::lock_guard lock(impl_->mutex);
    impl_->videoMode = mode;
}

// Takes no lock itself because BaseURL does, and std::mutex must not be locked twice by one
// thread. The name goes in unencoded, so keep to the letters, digits, dots, underscores and
// hyphens that the route accepts.
std::string ConfigServer::VideoURL(const std::string& name) const {
    return BaseURL() + "/vornikads/videos/" + name;
}

int ConfigServer::VideoRequests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->videoRequests;
}

void ConfigServer::SetRegion(std::string region) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings.region = std::move(region);
}

// All three change under one lock, so a request never sees the new mode with the old status or
// delay.
void ConfigServer::SetMode(ConfigServerMode mode, int status, int slowMilliseconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->mode = mode;
    impl_->modeStatus = status;
    impl_->slowMs = slowMilliseconds;
}

int ConfigServer::ProjectRequests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->projectRequests;
}

// Returns a copy, which the caller can read while further reviews come in.
std::vector<ConfigServerReview> ConfigServer::Reviews() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->reviews;
}

std::string ConfigServer::LastProjectQuery() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastQuery;
}

}  // namespace Rz
