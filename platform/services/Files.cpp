/*
 * Carries out file operations for game data and turns system errors into log lines and return
 * values. Reads, single-file deletes and direct writes first wait for background writes of the
 * same path, so they act on the newest content. Both ways of saving go through AtomicFileWriter,
 * here or on the background thread, and share one failure message.
 */
#include "platform/services/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFileWriter.h"
#include "platform/services/BackgroundFileWriter.h"

namespace Rz::Files {

namespace fs = std::filesystem;

bool Exists(const Path& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup answer false instead of throwing.
    return fs::exists(path, ec);
}

bool FileExists(const Path& path) {
    // A file whose first write is still queued would otherwise be reported as missing.
    BackgroundFileWriter::WaitFor(path.string());
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> ReadAllText(const Path& path) {
    BackgroundFileWriter::WaitFor(path.string());
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer, as on a first start, so it is not logged.
        if (errno != ENOENT)
            Log::Warning("Cannot read \"" + path.string() + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data came; reading simply goes on.
            if (errno == EINTR) continue;
            Log::Warning("Cannot read \"" + path.string() + "\": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // A file holding just these three bytes gives an empty text, which differs from the nullopt of
    // a failed read.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

namespace {
void LogWriteFailure(const Path& path, const std::string& error) {
    Log::Error("Cannot save \"" + path.string() + "\" (old content kept): " + error);
}
}  // namespace

bool WriteAllText(const Path& path, std::string_view text) {
    // Without this wait, an older background write could finish later and rename its content over
    // this one.
    BackgroundFileWriter::WaitFor(path.string());
    AtomicFileWriter writer;
    // The chain stops at the first failing step, and that step's reason is what Error() gives to
    // the log.
    if (writer.Open(path.string()) && writer.Write(text) && writer.Commit()) return true;
    LogWriteFailure(path, writer.Error());
    return false;
}

// The path is copied into the callback, which runs after this call has returned. The wrapper is
// passed even when `done` is empty, so a failure still gets logged.
void WriteAllTextInBackground(const Path& path, std::string text, std::function<void(bool)> done) {
    BackgroundFileWriter::Write(path.string(), std::move(text),
                                [path, done = std::move(done)](const std::string& error) {
                                    if (!error.empty()) LogWriteFailure(path, error);
                                    if (done) done(error.empty());
                                });
}

bool Delete(const Path& path) {
    BackgroundFileWriter::WaitFor(path.string());
    std::error_code ec;
    // Checked first because fs::remove would also delete an empty folder.
    if (fs::is_directory(path, ec)) {
        Log::Error("Cannot delete \"" + path.string() + "\": it is a folder");
        return false;
    }
    // Removing a missing file sets no error, so it counts as success.
    fs::remove(path, ec);
    if (ec) {
        Log::Error("Cannot delete \"" + path.string() + "\": " + ec.message());
        return false;
    }
    return true;
}

bool DeleteFolder(const Path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Cannot delete folder \"" + path.string() + "\": " + ec.message());
        return false;
    }
    return true;
}

bool CreateFolders(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder being there, since create_directories also returns false
    // when it already existed.
    if (fs::is_directory(path)) return true;
    Log::Error("Cannot create folder \"" + path.string() +
               "\": " + (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

std::string Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    // An absolute second part replaces the first: "a" and "/b" give "/b", while "a/" and "b" give
    // "a/b".
    if (!b.empty() && b.front() == '/') return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

}  // namespace Rz::Files
