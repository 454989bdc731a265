#pragma once
// Draws the ad sandbox in the game window: the top full-screen test ad (label, ad unit, the
// rewarded countdown and a close button), the banners and medium rectangles at their screen
// positions, and the consent form with accept and decline. It mirrors the sandbox's state each
// frame, so headless runs hold the same objects a test or the bot can inspect or press.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

namespace Rz {

class SandboxAdsView : public Behaviour {
    RZ_COMPONENT(SandboxAdsView)
  public:
    static constexpr int kSortOrder = 1000;

    // The view of the current engine, made (persistent, on top of every canvas) when missing.
    static SandboxAdsView* Ensure();
    static SandboxAdsView* Current();

    void Awake() override;
    void LateUpdate() override;

    // What is drawn now, e.g. "overlay:3:5|banner:7|form" (tests read it).
    const std::string& Shown() const { return shown_; }

  private:
    void Rebuild();
    std::string StateKey() const;
    std::string shown_;
};

}  // namespace Rz
