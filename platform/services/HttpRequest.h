#pragma once
// One HTTP request in flight, shared between the game and the transport (see Http.h for how to
// make one). Everything the game reads here changes only on the main thread: the transport's
// answer is handed over through MainThread::Post, so IsDone() turns true, and the completion
// callbacks run, while the frame loop drains that queue.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"

namespace Rz {

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* ToString(HttpResult result);

struct HttpOptions {
    double connectTimeoutSeconds = 10;
    // The whole exchange, from connecting to the last byte of the body.
    double totalTimeoutSeconds = 30;
    // A longer body ends the request with DataProcessingError "Body too large".
    size_t bodyLimit = 8u * 1024u * 1024u;
    bool followRedirects = true;
    // A PEM file of certificates to trust instead of the system store (a private server, tests).
    std::string caFile;

    // Limits for downloading files (campaign videos): larger body, more time.
    static HttpOptions Download() {
        HttpOptions o;
        o.totalTimeoutSeconds = 300;
        o.bodyLimit = 256u * 1024u * 1024u;
        return o;
    }
};

class HttpRequest {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // What to send; fixed once the request exists.
    struct Params {
        std::string method = "GET";
        std::string url;
        Headers headers;
        std::string body;
        std::string contentType;
        std::string filePath;  // when set, a successful body goes to this file, not Text()
        HttpOptions options;
    };

    // The transport's answer, handed to the main thread.
    struct Outcome {
        HttpResult result = HttpResult::ConnectionError;
        long code = 0;
        std::string text;
        std::string error;
        Headers headers;
    };

    explicit HttpRequest(Params params) : params_(std::move(params)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return done_; }
    HttpResult Result() const { return result_; }
    // The HTTP status of the answer; 0 when none arrived.
    long ResponseCode() const { return code_; }
    // The answer's body (empty for downloads to a file).
    const std::string& Text() const { return text_; }
    // Why the request failed, for example "HTTP/1.1 404 Not Found" or "Request timeout".
    const std::string& Error() const { return error_; }
    // A header of the answer (first of that name, letter case ignored), or empty.
    std::string ResponseHeader(std::string_view name) const;
    const std::string& URL() const { return params_.url; }
    const std::string& Method() const { return params_.method; }

    // Raised once, on the main thread, when the request is done.
    Event<HttpRequest&>& Completed() { return completed_; }
    // Runs `callback` when done: at completion, or right away when already done.
    void OnComplete(std::function<void(HttpRequest&)> callback);

    // Stops the exchange as soon as the transport notices; the request then completes with
    // ConnectionError "Request aborted" (unless its answer was already on the way).
    void Abort();

    // --- transport side ---
    const Params& GetParams() const { return params_; }
    bool AbortRequested() const { return abort_.load(); }
    // Lets Abort cut a blocked exchange short; cleared (nullptr) before the exchange ends.
    void SetStopper(std::function<void()> stop);
    // Hands `outcome` to the main thread, where the request completes.
    static void Deliver(std::shared_ptr<HttpRequest> request, Outcome outcome);
    // Drops the callbacks of a request that will never complete (process exit).
    void DropCallbacks() { completed_.Clear(); }

  private:
    void Finish(Outcome outcome);

    const Params params_;
    bool done_ = false;
    HttpResult result_ = HttpResult::InProgress;
    long code_ = 0;
    std::string text_;
    std::string error_;
    Headers responseHeaders_;
    Event<HttpRequest&> completed_;

    std::atomic<bool> abort_{false};
    std::mutex stopMutex_;
    std::function<void()> stopper_;
};

}  // namespace Rz
