/*
 * Accepts connections one at a time on a background thread, reads each request up to its blank
 * line and sends back the bytes last given to Answer. The test thread and the server thread share
 * the answer and its delay under a mutex, while the stop flag and the connection count are atomic.
 * The constructor returns with the port known and the thread running, so BaseURL can be used at
 * once.
 */
#pragma once
// A deliberately faulty HTTP server on loopback: every connection gets the raw bytes the test
// chose (any status line, reason phrase, header or body, cut short or not), after an optional
// delay, and is then closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace ProjectTest {

class FaultyServer {
  public:
    FaultyServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, and getsockname below reads back which one it
        // chose.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FaultyServer() {
        // Set before the shutdown, so that when the blocked accept fails, the loop sees the flag
        // and ends instead of trying again.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    // The thread holds `this`, so the object must stay where it was built.
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;

    std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // What every following connection receives.
    void Answer(std::string raw, int delayMilliseconds = 0) {
        std::lock_guard lock(mutex_);
        raw_ = std::move(raw);
        delay_ = delayMilliseconds;
    }
    // A complete answer with `status`, `reason` and `body`.
    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "") {
        // Each line in `extraHeaders` must end with its own \r\n, because the Connection header
        // follows directly.
        return "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" +
               body;
    }
    int Connections() const { return connections_; }

  private:
    void Serve() {
        while (!stop_) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            std::string request;
            char buf[4096];
            // The blank line may arrive split over several reads, so the search covers all the
            // text so far. A request body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            std::string raw;
            int delay;
            {
                // Copied out so that the lock is not held through the delay and the send; Answer
                // can change the next reply meanwhile.
                std::lock_guard lock(mutex_);
                raw = raw_;
                delay = delay_;
            }
            // Sleeping in steps of 10 ms lets the destructor cut a long delay short. A delay of 25
            // takes three steps, about 30 ms.
            for (int waited = 0; waited < delay && !stop_; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (size_t sent = 0; sent < raw.size();) {
                // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has hung up into an error return instead of a SIGPIPE that would end
                // the test program.
                ssize_t n = ::send(client, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::string raw_;
    int delay_ = 0;
    std::thread thread_;
};

}  // namespace ProjectTest
