#pragma once
// Writes a file so that readers (and the next start after a crash) see either the old content
// or the complete new content: data goes to a temporary file in the target's folder, which
// Commit flushes to disk and renames over the target, then flushes the folder entry. Dropping
// the writer without Commit removes the temporary and leaves the target untouched.

#include <cstddef>
#include <string>
#include <string_view>

namespace Rz {

class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary next to `target`. False (and Error() says why) on failure.
    bool Open(std::string target);
    bool Write(std::string_view bytes);
    bool Write(const char* data, size_t size) { return Write(std::string_view(data, size)); }
    // Flushes, renames over the target and flushes the folder. False on failure, in which case
    // the target keeps its old content.
    bool Commit();
    // Throws the temporary away.
    void Abandon();

    // Removes temporaries of `target` left by writers that died before Commit (a kill, a power
    // cut): those of processes that no longer run. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& target);

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    const std::string& Target() const { return target_; }

  private:
    bool Fail(const std::string& what);

    int fd_ = -1;
    std::string target_;
    std::string temp_;
    std::string error_;
};

}  // namespace Rz
