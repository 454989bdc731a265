#pragma once
// The process-wide HTTP transport behind Http.h: a queue of requests served by two worker
// threads, so the main thread never waits on the network. Workers only talk to the game through
// HttpRequest::Deliver. At process exit the workers cut running exchanges short and are joined.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/HttpRequest.h"

namespace Rz {

class HttpClient {
  public:
    static HttpClient& Instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Submit(std::shared_ptr<HttpRequest> request);
    // Waits until every submitted request has been answered (its completion posted to the main
    // thread) or `seconds` passed; true when idle.
    bool WaitIdle(double seconds);

    static constexpr int kWorkers = 2;
    static constexpr int kMaxRedirects = 10;

  private:
    HttpClient();
    void WorkerLoop();
    static HttpRequest::Outcome Execute(HttpRequest& request);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<HttpRequest>> queue_;
    std::vector<std::shared_ptr<HttpRequest>> running_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace Rz
