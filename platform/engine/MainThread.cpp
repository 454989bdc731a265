#include "platform/engine/MainThread.h"

#include <mutex>
#include <vector>

namespace Rz::MainThread {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        work.swap(g_queue);
    }
    for (auto& w : work)
        w();
}

}  // namespace Rz::MainThread
