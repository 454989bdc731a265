#include "platform/services/HttpRequest.h"

#include <strings.h>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace Rz {

const char* ToString(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

namespace {

// The address without its query: a query can carry identifiers that have no place in a log.
std::string_view WithoutQuery(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

// A completion waiting in the main-thread queue. If the queue is thrown away undrained (process
// exit), the request's callbacks are dropped so that callbacks holding the request free it.
struct Delivery {
    std::shared_ptr<HttpRequest> request;
    HttpRequest::Outcome outcome;
    bool ran = false;
    ~Delivery() {
        if (!ran && request) request->DropCallbacks();
    }
};

}  // namespace

std::string HttpRequest::ResponseHeader(std::string_view name) const {
    for (auto& [k, v] : responseHeaders_)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return {};
}

void HttpRequest::OnComplete(std::function<void(HttpRequest&)> callback) {
    if (done_) {
        callback(*this);
        return;
    }
    completed_.Add(std::move(callback));
}

void HttpRequest::Abort() {
    abort_.store(true);
    std::lock_guard lock(stopMutex_);
    if (stopper_) stopper_();
}

void HttpRequest::SetStopper(std::function<void()> stop) {
    std::lock_guard lock(stopMutex_);
    stopper_ = std::move(stop);
}

void HttpRequest::Deliver(std::shared_ptr<HttpRequest> request, Outcome outcome) {
    auto delivery = std::make_shared<Delivery>();
    delivery->request = std::move(request);
    delivery->outcome = std::move(outcome);
    MainThread::Post([delivery] {
        delivery->ran = true;
        delivery->request->Finish(std::move(delivery->outcome));
    });
}

void HttpRequest::Finish(Outcome outcome) {
    if (done_) return;
    done_ = true;
    result_ = outcome.result;
    code_ = outcome.code;
    text_ = std::move(outcome.text);
    error_ = std::move(outcome.error);
    responseHeaders_ = std::move(outcome.headers);
    Log::Debug("HTTP " + params_.method + " " + std::string(WithoutQuery(params_.url)) + " -> " +
               ToString(result_) + " " + std::to_string(code_) +
               (error_.empty() ? "" : " (" + error_ + ")"));
    // One-shot: callbacks often hold the request itself, and clearing them breaks that cycle.
    Event<HttpRequest&> callbacks = std::move(completed_);
    completed_.Clear();
    callbacks.Raise(*this);
}

}  // namespace Rz
