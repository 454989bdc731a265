#pragma once
// Writes whole files on a worker thread with the same crash-safe steps as Files::WriteAllText
// (a temporary next to the target, flushed, renamed over it, the folder flushed), so that a
// save costs the frame only the copy of its bytes. Writes of one path keep their order; a
// write that arrives while an older one of the same path still waits replaces it (the newest
// bytes win, nothing older is written after them). Each request's `done` runs on the main
// thread (at the start of a frame, or inside WaitIdle) with the outcome of the write that
// carried its bytes. Reading, testing or deleting a path through Rz::Files first waits for
// that path's writes; with Install, a scene unload and the engine's end wait for everything.

#include <functional>
#include <string>

namespace Rz {
class Engine;
}

namespace Rz::BackgroundFileWriter {

// Makes `engine` wait for the writes whenever a scene unloads and when it shuts down, so a
// scene change or an exit never outruns a save.
void Install(Engine& engine);

// `error` is empty on success, otherwise the reason (the old content of the file is kept).
using Done = std::function<void(const std::string& error)>;

void Write(std::string path, std::string bytes, Done done = {});
// Blocks until no write is queued or running, then runs the finished writes' `done` calls.
// Main thread only.
void WaitIdle();
// Blocks until no write of `path` is queued or running (any thread but the writer's).
void WaitFor(const std::string& path);
// Writes queued or running now.
int Pending();

}  // namespace Rz::BackgroundFileWriter
