/*
 * Requests wait in one queue, and a single thread, started by the first write, takes them from the
 * front and saves each through AtomicFileWriter with the mutex released. Outcomes go into a second
 * list that Deliver empties on the main thread, called either by a posted task or by WaitIdle. The
 * mutex guards both lists and the name of the path being written. The free functions forward to
 * one process-wide Writer, and the engine module ties WaitIdle to scene unloads and shutdown.
 */
#include "platform/services/BackgroundFileWriter.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/AtomicFileWriter.h"

namespace Rz::BackgroundFileWriter {
namespace {

// One pending write. It can carry the callbacks of several requests, because a newer request for
// the same path joins the waiting job.
struct Job {
    std::string path;
    std::string bytes;
    std::vector<Done> done;
};

struct Finished {
    std::vector<Done> done;
    std::string error;
};

class Writer {
  public:
    // Joining takes as long as the queued writes do: Run returns only once the queue is empty,
    // even after stop_ is set.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Write(std::string path, std::string bytes, Done done) {
        {
            std::lock_guard lock(mutex_);
            Start();
            Job* waiting = nullptr;
            // The job being written has already left queue_, so a new request for its path is
            // queued behind it. If A is being written when B and then C arrive for that path, C's
            // bytes replace B's, the disk gets A then C, and B's callback hears C's outcome.
            for (auto& j : queue_)
                if (j.path == path) waiting = &j;
            if (waiting) {
                waiting->bytes = std::move(bytes);
                if (done) waiting->done.push_back(std::move(done));
            } else {
                Job job{std::move(path), std::move(bytes), {}};
                if (done) job.done.push_back(std::move(done));
                queue_.push_back(std::move(job));
            }
        }
        wake_.notify_all();
    }

    void WaitIdle() {
        {
            std::unique_lock lock(mutex_);
            // Both tests are needed, since a job being written is no longer in queue_ and shows
            // only in running_.
            idle_.wait(lock, [&] { return queue_.empty() && running_.empty(); });
        }
        // Called after the lock is released, because Deliver takes the same non-recursive mutex.
        Deliver();
    }

    void WaitFor(const std::string& path) {
        std::unique_lock lock(mutex_);
        // Only the writer thread clears running_, so it would block forever waiting for its own
        // job.
        if (std::this_thread::get_id() == thread_.get_id()) return;
        idle_.wait(lock, [&] {
            if (running_ == path) return false;
            for (auto& j : queue_)
                if (j.path == path) return false;
            return true;
        });
    }

    int Pending() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(queue_.size()) + (running_.empty() ? 0 : 1);
    }

    // Runs the `done` calls of finished writes; main thread.
    void Deliver() {
        std::vector<Finished> finished;
        {
            std::lock_guard lock(mutex_);
            // Swapping the list out lets the callbacks run without the mutex, so a callback may
            // itself call Write.
            finished.swap(finished_);
        }
        for (auto& f : finished)
            for (auto& d : f.done)
                d(f.error);
    }

  private:
    // The caller holds mutex_, which keeps a new thread from looking at the queue until its first
    // job is in it.
    void Start() {
        // A forked child has no copy of the parent's writer thread: it starts its own (the
        // parent's handle is left alone, not joined, in the child).
        if (thread_.joinable() && owner_ != ::getpid()) new (&thread_) std::thread();
        if (!thread_.joinable()) {
            owner_ = ::getpid();
            thread_ = std::thread([this] { Run(); });
        }
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping with nothing left
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so a waiter never sees the job in neither place.
            running_ = job.path;
            // Flushing to disk can be slow; meanwhile other threads can queue writes or ask for
            // Pending.
            lock.unlock();
            AtomicFileWriter writer;
            std::string error;
            if (!(writer.Open(job.path) && writer.Write(job.bytes) && writer.Commit()))
                error = writer.Error();
            lock.lock();
            running_.clear();
            if (!job.done.empty()) {
                // Stored before the post and before idle_ is notified, so whichever Deliver runs
                // first finds the outcome. A later one finds an empty list and does nothing.
                finished_.push_back({std::move(job.done), std::move(error)});
                MainThread::Post([this] { Deliver(); });
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::string running_;
    std::vector<Finished> finished_;
    bool stop_ = false;
    // Process that started thread_; a different current id tells Start that it runs in a forked
    // child.
    pid_t owner_ = 0;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

class WaitOnSceneChange final : public EngineModule {
  public:
    WaitOnSceneChange() {
        token_ = SceneManager::SceneUnloaded().Add([](const SceneInfo&) { WaitIdle(); });
    }
    ~WaitOnSceneChange() override {
        // Unsubscribes first, so a later unload no longer reaches this module, then waits for the
        // remaining writes.
        SceneManager::SceneUnloaded().Remove(token_);
        WaitIdle();
    }

  private:
    int token_ = 0;
};

void Install(Engine& engine) {
    // A second Install on the same engine adds nothing, so the unload event keeps one subscription
    // from it.
    if (!engine.FindModule<WaitOnSceneChange>())
        engine.AddModule(std::make_unique<WaitOnSceneChange>());
}

void Write(std::string path, std::string bytes, Done done) {
    TheWriter().Write(std::move(path), std::move(bytes), std::move(done));
}

void WaitIdle() {
    TheWriter().WaitIdle();
}

void WaitFor(const std::string& path) {
    TheWriter().WaitFor(path);
}

int Pending() {
    return TheWriter().Pending();
}

}  // namespace Rz::BackgroundFileWriter
