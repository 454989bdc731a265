/*
 * Replaces a file as a whole, so that a reader finds either the old contents or the complete new
 * ones. Open creates a temporary file in the target's folder, Write appends to it, and Commit
 * flushes it and renames it over the target. `fd_` and `temp_` record what is still to be cleaned
 * up; a failure, a new Open or destruction before Commit removes the temporary and leaves the
 * target alone.
 */
#include "platform/services/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace Rz {
namespace {

// "save/a.json" gives "save", "a.json" gives "." and "/a.json" gives "/".
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrnoText() {
    return std::strerror(errno);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Fail(const std::string& what) {
    // Callers build `what` from errno before this call, because the cleanup in Abandon may change
    // errno.
    error_ = what;
    Abandon();
    return false;
}

bool AtomicFileWriter::Open(std::string target) {
    Abandon();
    error_.clear();
    target_ = std::move(target);
    if (target_.empty() || target_.back() == '/')
        return Fail("no file name in \"" + target_ + "\"");

    // Unique per process and per call, so two writers of the same file never share a temporary.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        // For "save/a.json" in process 42 the first name is "save/.a.json.tmp-42-0". Staying in
        // the same folder keeps the later rename within one file system.
        temp_ = ParentOf(target_) + "/." + NameOf(target_) + ".tmp-" + std::to_string(::getpid()) +
                "-" + std::to_string(counter++);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) break;
    }
    std::string why = ErrnoText();
    // Cleared before Fail, because Abandon would otherwise delete a file that this writer did not
    // create.
    temp_.clear();
    return Fail("cannot create a temporary file next to \"" + target_ + "\": " + why);
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
        // other 6.
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write \"" + target_ + "\": " + ErrnoText());
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) {
        // After a failed Open or Write, the first error is kept.
        if (error_.empty()) error_ = "nothing open to commit";
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd_) != 0) return Fail("cannot flush \"" + target_ + "\": " + ErrnoText());
    int fd = fd_;
    // Given up before close, so that Abandon cannot close the same descriptor again.
    fd_ = -1;
    if (::close(fd) != 0) {
        std::string why = ErrnoText();
        ::unlink(temp_.c_str());
        temp_.clear();
        error_ = "cannot close \"" + target_ + "\": " + why;
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        std::string why = ErrnoText();
        ::unlink(temp_.c_str());
        temp_.clear();
        error_ = "cannot replace \"" + target_ + "\": " + why;
        return false;
    }
    temp_.clear();
    // The rename is only durable once the folder's entry is on disk too.
    int dir = ::open(ParentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int AtomicFileWriter::RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = ParentOf(target);
    const std::string prefix = "." + NameOf(target) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        // ".<name>.tmp-<pid>-<n>": a writer still running keeps its temporary.
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        // "42-0" yields 42 and stops at '-'. The pid must be positive because kill treats zero and
        // negative values as process groups.
        const bool named = errno == 0 && end != digits && *end == '-' && pid > 0 &&
                           pid <= std::numeric_limits<pid_t>::max();
        // Signal 0 sends nothing and only tests whether the process exists.
        if (named && ::kill(static_cast<pid_t>(pid), 0) == 0) continue;
        if (named && errno == EPERM) continue;  // alive, another user's
        stale.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    int removed = 0;
    // Deleted after the listing ends, so the folder does not change while it is being read.
    for (const std::string& path : stale)
        if (::unlink(path.c_str()) == 0) ++removed;
    return removed;
}

// Can be called repeatedly, and does nothing after a successful Commit.
void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace Rz
