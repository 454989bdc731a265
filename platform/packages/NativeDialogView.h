#pragma once
// Draws the native alert on screen as a modal dialog: a dimmed backdrop that catches every
// touch, a card with the title, the message and one button per action plus the cancel button.
// It follows the alert queue each frame, so headless runs hold the same objects a test or the
// bot can press.

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

namespace Rz {

class NativeDialogView : public Behaviour {
    RZ_COMPONENT(NativeDialogView)
  public:
    // Above the game's canvases, below the ad sandbox's full-screen ads.
    static constexpr int kSortOrder = 900;

    // The view of the current engine, made (persistent) when missing.
    static NativeDialogView* Ensure();

    void Awake() override;
    void LateUpdate() override;

    // Id of the alert drawn now (0 for none).
    int Shown() const { return shown_; }

  private:
    void Rebuild();
    int shown_ = -1;
};

}  // namespace Rz
