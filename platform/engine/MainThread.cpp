/*
 * Holds a mutex-guarded queue of callbacks that Post appends to and Drain empties and runs in
 * posting order.
 */
#include "platform/engine/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace Rz::MainThread {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
// Static initialisation runs on the thread that starts the program.
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

bool IsMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

void Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        // Swapping lets the callbacks run without the lock, so one may call Post; what it posts
        // waits for the next Drain.
        work.swap(g_queue);
    }
    for (auto& w : work)
        w();
}

}  // namespace Rz::MainThread
