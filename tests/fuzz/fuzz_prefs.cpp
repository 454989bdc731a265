// The preference store's file "prefs.json": whatever it holds, loading never fails loudly and
// every value read is finite and of its kind.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/DataFolder.h"
#include "platform/services/Prefs.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The folder is made and set as the data path on the first call only, so this must run before the
// store reloads. The process id in the name keeps parallel runs from overwriting each other's
// file.
const std::string& Folder() {
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("rz-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Rz::DataFolder::SetPath(dir.string());
        return dir.string();
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The block closes the stream, so all bytes reach the file before Reload; trunc drops the
        // tail of a longer earlier input.
        std::ofstream out(Folder() + "/prefs.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Rz::Prefs::Reload();
    for (const char* key :
         {"ConsentState", "app_tracking", "first_open", "UserId", "Rating", "LastSpinTime", "a"}) {
        FUZZ_CHECK(std::isfinite(Rz::Prefs::GetFloat(key, 0.f)));
        (void)Rz::Prefs::GetInt(key, 0);
        (void)Rz::Prefs::GetString(key, "");
    }
    return 0;
}
