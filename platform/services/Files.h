#pragma once
// File operations for game data. Text is UTF-8 without a byte-order mark. Writes replace the
// whole file atomically and durably, so a crash or power cut leaves either the old or the new
// content, never a mix. Failures are logged and reported by the return value.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Rz::Files {

using Path = std::filesystem::path;

bool Exists(const Path& path);  // a file or a folder
bool FileExists(const Path& path);
bool FolderExists(const Path& path);
// The whole file; a leading UTF-8 byte-order mark is dropped. Empty when the file cannot be read.
std::optional<std::string> ReadAllText(const Path& path);
// Replaces the file: a temporary in the same folder is written, flushed to disk and renamed over
// the target, then the folder is flushed. On any failure the old file stays and false is
// returned. The parent folder must exist.
bool WriteAllText(const Path& path, std::string_view text);
// The same steps on the background writer (BackgroundFileWriter.h): returns at once; a newer
// write of the same path replaces one still waiting; `done` runs on the main thread with the
// outcome, after the same error line as WriteAllText's on failure.
void WriteAllTextInBackground(const Path& path, std::string text,
                              std::function<void(bool ok)> done = {});
// Removes a file; true when it is gone afterwards (also when it never existed).
bool Delete(const Path& path);
// Removes a folder with its contents; true when it is gone afterwards.
bool DeleteFolder(const Path& path);
// Makes the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const Path& path);
// a + "/" + b.
std::string Combine(std::string_view a, std::string_view b);

}  // namespace Rz::Files
