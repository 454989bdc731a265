/*
 * Each worker moves a submitted request from the queue to the running list, performs the blocking
 * exchange, and then posts the outcome to the main thread, or drops the callbacks once shutdown
 * has begun. One mutex guards the queue, the running list and the stop flag; it is released during
 * an exchange, so other threads can still submit or shut down. An exchange is a loop of hops: each
 * redirect gets its own client and connection, while the deadline, method, body and headers carry
 * over. Failures come back as a result and an error text in the outcome.
 */
#include "platform/services/HttpClient.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
// The system library is built with TLS; its header without the same switches lays out the
// client classes differently and crashes at run time.
#error "cpp-httplib must be compiled with its pkg-config definitions (CPPHTTPLIB_OPENSSL_SUPPORT)"
#endif
#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/services/AtomicFileWriter.h"
#include "platform/services/HttpUrl.h"

namespace Rz {
namespace {

using Clock = std::chrono::steady_clock;

// Trust store for requests without a caFile: the bundle together with the folder when the bundle
// exists, otherwise the folder alone.
const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";
const char* kCaFolder = "/etc/ssl/certs";

// Stands in when an answer came without a reason phrase. A status outside the table gives an empty
// string rather than null, because StatusLine builds a std::string from the result.
const char* ReasonPhrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

// The error text of a ProtocolError. With version and reason both empty, 404 gives "HTTP/1.1 404
// Not Found" and 418, which has no entry above, gives "HTTP/1.1 418" without a trailing space.
std::string StatusLine(const httplib::Response& res) {
    std::string version = res.version.empty() ? "HTTP/1.1" : res.version;
    std::string reason = res.reason.empty() ? ReasonPhrase(res.status) : res.reason;
    std::string line = version + " " + std::to_string(res.status);
    if (!reason.empty()) line += " " + reason;
    return line;
}

// Used when send failed and none of Execute's own flags explains it. Execute copies just the
// result and the text from here, so a status and headers that did arrive are kept.
HttpRequest::Outcome TransportFailure(httplib::Error error) {
    HttpRequest::Outcome o;
    o.result = HttpResult::ConnectionError;
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
            o.error = "Cannot connect to destination host";
            break;
        case httplib::Error::ConnectionTimeout:
            o.error = "Request timeout";
            break;
        case httplib::Error::Read:
            o.error = "Failed to receive data";
            break;
        case httplib::Error::Write:
            o.error = "Failed to send data";
            break;
        case httplib::Error::ExceedRedirectCount:
            o.error = "Redirect limit reached";
            break;
        case httplib::Error::SSLConnection:
            o.error = "Unable to complete SSL connection";
            break;
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            o.error = "SSL CA certificate error";
            break;
        case httplib::Error::Compression:
            o.result = HttpResult::DataProcessingError;
            o.error = "Failed to decompress data";
            break;
        default:
            o.error = "Unknown error";
            break;
    }
    return o;
}

// Other 3xx statuses, such as 300 and 304, are treated as final answers.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Built on the first call; the language makes that initialisation thread-safe and runs the
// destructor at process exit.
HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // OpenSSL removes its state in an exit handler. Initialising it here, before this object's
    // own exit handler is registered, makes that cleanup run after the workers are joined.
    OPENSSL_init_ssl(0, nullptr);
    // The threads use the mutex, queue and flag at once, so workers_ has to stay the last member
    // declared: everything before it is then constructed when they start.
    for (int i = 0; i < kWorkers; ++i)
        workers_.emplace_back([this] { WorkerLoop(); });
}

// Setting the flag, aborting and emptying the queue happen in one locked step, so no worker can
// pick up another request in between. The joins come after the lock is released, because a worker
// needs the mutex to finish.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Abort also runs the stopper, which closes the connection a worker may be blocked on;
        // otherwise the join could last until that request times out.
        for (auto& r : running_)
            r->Abort();
        for (auto& r : queue_)
            r->DropCallbacks();
        queue_.clear();
    }
    // Each worker has to see the flag for itself, so waking one would leave the other asleep and
    // its join stuck.
    wake_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void HttpClient::Submit(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    // One request needs one worker. Notifying after the lock is released spares the woken thread
    // from blocking on the mutex at once.
    wake_.notify_one();
}

// A request passes from queue_ to running_ under a single lock, so it cannot be missed between the
// two. On a timeout the result is the state at that moment.
bool HttpClient::WaitIdle(double seconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && running_.empty(); });
}

void HttpClient::WorkerLoop() {
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and requests queued while no worker was
            // waiting.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over queued work.
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
            // Registered in the same locked step that took it off the queue, so the destructor can
            // abort it and WaitIdle still counts it.
            running_.push_back(request);
        }
        HttpRequest::Outcome outcome = Execute(*request);
        bool deliver;
        {
            std::lock_guard lock(mutex_);
            // If shutdown begins right after this check, the outcome is still posted, and the
            // Delivery drops the callbacks when it is destroyed without having run.
            deliver = !stopping_;
        }
        if (deliver)
            HttpRequest::Deliver(request, std::move(outcome));
        else
            request->DropCallbacks();
        {
            std::lock_guard lock(mutex_);
            // Removed after the hand-over, so an idle client means the completion is already
            // posted. The search cannot fail: this worker added an entry for the request, and each
            // worker removes one.
            running_.erase(std::find(running_.begin(), running_.end(), request));
        }
        idle_.notify_all();
    }
}

// Blocks a worker until the exchange ends. It changes copies of the parameters, since redirects
// can alter them. A fresh Outcome already says ConnectionError, so the early returns set just the
// text.
HttpRequest::Outcome HttpClient::Execute(HttpRequest& request) {
    const HttpRequest::Params& params = request.GetParams();
    const HttpOptions& opt = params.options;
    HttpRequest::Outcome outcome;

    // Shared by all hops: with a total of 30 s and a first hop that took 12 s, the second has 18 s
    // left. The steady clock keeps changes of the system time out of it.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::max(0.001, opt.totalTimeoutSeconds)));
    // At least 1000 microseconds. The setters below take seconds and microseconds apart, so 2.5 s
    // becomes 2500000 and is passed as 2 and 500000.
    auto usec = [](double seconds) { return static_cast<time_t>(std::max(0.001, seconds) * 1e6); };

    std::string address = params.url;
    std::string method = params.method;
    std::string body = params.body;
    std::string contentType = params.contentType;
    HttpRequest::Headers headers = params.headers;

    for (int hop = 0;; ++hop) {
        HttpUrl url;
        std::string urlError;
        if (!HttpUrl::Parse(address, url, urlError)) {
            outcome.error = urlError;
            return outcome;
        }
        // Checked before connecting, so a request aborted while it was still queued opens no
        // connection.
        if (request.AbortRequested()) {
            outcome.error = "Request aborted";
            return outcome;
        }
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) {
            outcome.error = "Request timeout";
            return outcome;
        }

        httplib::Client client(url.Origin());
        // Connecting may not outlast the whole request: with a 10 s connect limit and 4 s left, it
        // gets 4 s.
        time_t connectUs = usec(std::min(opt.connectTimeoutSeconds, left));
        // A little past the deadline, so that a silent server ends as "Request timeout"
        // rather than as a read failure a moment before it.
        time_t leftUs = usec(left + 0.25);
        client.set_connection_timeout(connectUs / 1000000, connectUs % 1000000);
        client.set_read_timeout(leftUs / 1000000, leftUs % 1000000);
        client.set_write_timeout(leftUs / 1000000, leftUs % 1000000);
        // Redirects are followed here, not by the library, so that headers meant for one host
        // are never sent on to another.
        client.set_follow_location(false);
        client.set_url_encode(false);  // HttpUrl already made the target valid; keep it as is
        client.set_keep_alive(false);
        client.enable_server_certificate_verification(true);
        if (url.secure) {
            std::error_code ec;
            if (!opt.caFile.empty())
                client.set_ca_cert_path(opt.caFile);
            else if (std::filesystem::exists(kCaBundle, ec))
                client.set_ca_cert_path(kCaBundle, kCaFolder);
            else
                client.set_ca_cert_path("", kCaFolder);
        }

        // The callbacks can tell the library only to continue or stop, so they record the reason
        // here for the checks after send.
        bool aborted = false, timedOut = false, tooLarge = false, fileFailed = false;
        bool toFile = false, redirect = false;
        std::string fileError;
        size_t received = 0;
        AtomicFileWriter file;
        outcome.text.clear();

        // Runs when the headers arrive, for each piece of the body and on progress. While the
        // connection is silent nothing calls it; then the stopper or the socket timeouts end the
        // wait.
        auto keepGoing = [&] {
            if (request.AbortRequested()) aborted = true;
            if (Clock::now() >= deadline) timedOut = true;
            return !aborted && !timedOut;
        };

        httplib::Request req;
        req.method = method;
        req.path = url.target;
        for (auto& [k, v] : headers)
            req.headers.emplace(k, v);
        // A POST without a body still enters here, so that its content type is sent.
        if (!body.empty() || method == "POST") {
            req.body = body;
            if (!contentType.empty()) req.headers.emplace("Content-Type", contentType);
        }
        // Called once the status and headers are in and before the body, so an unwanted answer can
        // be refused without reading it. A redirect status without a Location falls through and
        // counts as a final answer.
        req.response_handler = [&](const httplib::Response& res) {
            if (!keepGoing()) return false;
            if (opt.followRedirects && IsRedirect(res.status) && res.has_header("Location")) {
                redirect = true;
                return true;
            }
            if (res.has_header("Content-Length")) {
                auto length =
                    std::strtoull(res.get_header_value("Content-Length").c_str(), nullptr, 10);
                // The limit itself is allowed: with 8388608, a body of that length passes and
                // 8388609 is refused. Text that is not a number parses as 0 and leaves the check
                // to the byte count below.
                if (length > opt.bodyLimit) {
                    tooLarge = true;
                    return false;
                }
            }
            // Only a good answer replaces the file; an error page stays in Text().
            if (!params.filePath.empty() && res.status < 300) {
                std::error_code ec;
                auto parent = std::filesystem::path(params.filePath).parent_path();
                if (!parent.empty()) std::filesystem::create_directories(parent, ec);
                if (!file.Open(params.filePath)) {
                    fileFailed = true;
                    fileError = file.Error();
                    return false;
                }
                toFile = true;
            }
            return true;
        };
        req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
            if (!keepGoing()) return false;
            // Counted on arrival as well, because Content-Length can be absent, as in a chunked
            // answer, or give a compressed size. Counting before storing keeps the text within the
            // limit.
            received += n;
            if (received > opt.bodyLimit) {
                tooLarge = true;
                return false;
            }
            if (redirect) return true;  // the body of a redirect is not wanted
            if (toFile) {
                if (!file.Write(data, n)) {
                    fileFailed = true;
                    fileError = file.Error();
                    return false;
                }
            } else {
                outcome.text.append(data, n);
            }
            return true;
        };
        req.progress = [&](uint64_t, uint64_t) { return keepGoing(); };

        httplib::Response res;
        httplib::Error error = httplib::Error::Success;
        // The stopper refers to the local client and must be gone before that goes out of scope.
        // Abort calls it under the same mutex SetStopper takes, so once it is cleared no other
        // thread is still using the client.
        request.SetStopper([&client] { client.stop(); });
        bool ok = client.send(req, res, error);
        request.SetStopper(nullptr);
        // An abort that went through the stopper can make send fail without any callback running,
        // so the request is asked again.
        if (request.AbortRequested()) aborted = true;
        // Likewise for a silent server: its read timeout lies 0.25 s past the deadline, so the
        // clock identifies the failure as a timeout.
        if (!ok && Clock::now() >= deadline) timedOut = true;

        if (ok && redirect && !aborted && !timedOut && !tooLarge) {
            // Hops 0 to 9 may each follow a redirect and one received at hop 10 fails, so at most
            // ten are followed and eleven requests sent.
            if (hop >= kMaxRedirects) {
                outcome.result = HttpResult::ConnectionError;
                outcome.error = "Redirect limit reached";
                return outcome;
            }
            std::string next = HttpUrl::Resolve(url, res.get_header_value("Location"));
            HttpUrl target;
            if (!HttpUrl::Parse(next, target, urlError)) {
                outcome.error = urlError;
                return outcome;
            }
            // Going from http to https on the same host also counts as another origin. The headers
            // stay cleared even if a later redirect leads back.
            if (!target.SameOrigin(url)) headers.clear();
            // 303 turns any method into GET, 301 and 302 do so for POST, and 307 and 308 repeat
            // the method and body unchanged.
            if (res.status == 303 ||
                ((res.status == 301 || res.status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
                contentType.clear();
            }
            address = std::move(next);
            continue;
        }

        // A status that arrived is kept even if the body broke off afterwards; without one the
        // code is 0.
        outcome.code = ok || res.status > 0 ? res.status : 0;
        outcome.headers.clear();
        for (auto& [k, v] : res.headers)
            outcome.headers.emplace_back(k, v);
        // The first match wins, and the recorded reasons come before the library's: a stop
        // requested by a callback also makes send fail, and TransportFailure would call that
        // "Unknown error".
        if (aborted) {
            outcome.result = HttpResult::ConnectionError;
            outcome.error = "Request aborted";
        } else if (timedOut) {
            outcome.result = HttpResult::ConnectionError;
            outcome.error = "Request timeout";
        } else if (tooLarge) {
            outcome.result = HttpResult::DataProcessingError;
            outcome.error = "Body too large";
            outcome.text.clear();
        } else if (fileFailed) {
            outcome.result = HttpResult::DataProcessingError;
            outcome.error = "Cannot write file: " + fileError;
        } else if (!ok) {
            auto failure = TransportFailure(error);
            outcome.result = failure.result;
            outcome.error = failure.error;
            outcome.text.clear();
        } else if (res.status >= 400) {
            outcome.result = HttpResult::ProtocolError;
            outcome.error = StatusLine(res);
        } else if (!params.filePath.empty() && !toFile) {
            outcome.result = HttpResult::DataProcessingError;
            outcome.error = "Cannot write file: no body for status " + std::to_string(res.status);
        } else if (toFile && !file.Commit()) {
            outcome.result = HttpResult::DataProcessingError;
            outcome.error = "Cannot write file: " + file.Error();
        } else {
            outcome.result = HttpResult::Success;
        }
        return outcome;
    }
}

}  // namespace Rz
