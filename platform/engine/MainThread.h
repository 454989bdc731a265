#pragma once
// Work handed to the main thread from other threads (HTTP results, SDK callbacks); drained once
// per frame at its start. Post is the one operation that may be called from any thread.

#include <functional>

namespace Rz::MainThread {

void Post(std::function<void()> work);
// Runs everything posted so far; called by the frame loop.
void Drain();

}  // namespace Rz::MainThread
