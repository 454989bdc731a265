#pragma once
// Process-wide state that belongs to one run of the engine: the singletons' instance fields, the
// settings read at start-up, the SDK stand-ins' bookkeeping. Each owner registers its reset once
// (at static initialisation, from its own source file); when the last engine of the process is
// torn down, after its objects and modules are gone, every reset runs. The next engine (the next
// test) starts from none, whatever ran before it.
//
//   // core/GameManager.cpp
//   namespace { const bool kResets = Rz::RunState::ResetWithEngine(&GameManager::ResetState); }

namespace Rz::RunState {

// Registers `reset` (once, however often it is given); returns true for a static initialiser.
bool ResetWithEngine(void (*reset)());
// Runs every registered reset, in registration order. Called by the outermost engine's teardown.
void ResetAll();

}  // namespace Rz::RunState
