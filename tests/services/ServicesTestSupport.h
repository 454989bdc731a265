#pragma once
// A fresh data folder per test, an engine to drain the main-thread queue, and a tiny local HTTP
// server for the client tests.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Http.h"

namespace Rz::Test {

inline std::string FreshFolder(const std::string& tag) {
    static std::atomic<int> n{0};
    auto dir =
        std::filesystem::path(::testing::TempDir()) /
        ("rz-services-" + std::to_string(::getpid()) + "-" + tag + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = FreshFolder("data");
        DataFolder::SetPath(folder);
    }
    void TearDown() override {
        // Nothing of one test may reach the next one's main-thread queue.
        Http::WaitAllForTests(10);
        runner.RunFrames(1);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Waits for the transport, then runs one frame so its answers are handed over.
    void Settle() {
        ASSERT_TRUE(Http::WaitAllForTests(10));
        runner.RunFrames(1);
    }

    std::string folder;
    Engine engine;
    HeadlessRunner runner{engine};
};

// An httplib server on 127.0.0.1 and a free port, run on its own thread.
class LocalServer {
  public:
    httplib::Server server;

    bool Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server.is_running();
    }
    ~LocalServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return port_; }
    std::string URL(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int port_ = -1;
    std::thread thread_;
};

// A loopback port with nothing listening on it.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace Rz::Test
