/*
 * Holds one process-wide folder path, settled from the environment on first use unless SetPath
 * came earlier. Path also creates the folder, and Join goes through Path, so asking for a file
 * name is enough to have its folder made.
 */
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace Rz::DataFolder {
namespace {

struct State {
    std::mutex mutex;
    std::string path;
    // Separate from made: a path set through SetPath is chosen but not yet created.
    bool chosen = false;
    bool made = false;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

std::string DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/rerizor";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/rerizor";
    // No home at all (a bare service account): stay next to the working directory.
    return ".rerizor";
}

const std::string& Path() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (!s.chosen) {
        s.path = DefaultPath();
        s.chosen = true;
    }
    if (!s.made) {
        // Set before the attempt, so a failure is not retried or logged again until SetPath resets
        // it.
        s.made = true;
        if (!Files::CreateFolders(s.path))
            Log::Error("Data folder \"" + s.path + "\" cannot be created; saving will fail");
    }
    return s.path;
}

void SetPath(std::string dir) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Stops at one character so the root "/" survives; "/a//" becomes "/a".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    s.path = std::move(dir);
    s.chosen = true;
    s.made = false;
}

std::string Join(std::string_view name) {
    std::string out = Path();
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace Rz::DataFolder
