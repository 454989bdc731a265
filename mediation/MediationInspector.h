#pragma once
// The on-screen mediation inspector: a debug overlay, drawn by the game's own UI, that shows
// per network and format the state, last error, fill and latency of the last loads and the
// retry delay running, the consent state and what each network was told, and the project
// switches in force (see MediationReport). Its buttons force a show of any format.
//
// F9 opens and closes it; so do five quick taps in the top-left corner of the screen (within
// three seconds), and --inspector opens it at start.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

class MediationInspector : public Rz::Behaviour {
    RZ_COMPONENT(MediationInspector)
  public:
    static constexpr int kSortOrder = 900;  // over the game, under the test ads it forces

    // The inspector of the current engine, made (persistent, closed) when missing.
    static MediationInspector* Ensure();
    static MediationInspector* Current();
    // Open it as soon as it exists (the command line's --inspector).
    static void OpenAtStart();

    void Awake() override;
    void Update() override;

    bool IsOpen() const { return open_; }
    void SetOpen(bool open);
    // The text shown now (tests and the headless report read the same state).
    const std::string& Shown() const { return shown_; }

  private:
    void Rebuild();
    bool HiddenTapPattern();
    bool open_ = false;
    std::string shown_;
    double nextRefresh_ = 0;
    double taps_[5] = {};
    int tapCount_ = 0;
};
