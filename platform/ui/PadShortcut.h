#pragma once
// A game-pad button that presses the Button on its object, as a tap on the button's centre
// would: only while the button shows and is interactable and nothing drawn over it would catch
// that tap (the pause button under the pause screen stays unpressed). One press of the pad
// button works one shortcut, so Start that opens the pause screen does not also close it.

#include "platform/engine/Behaviour.h"
#include "platform/input/GamePad.h"

namespace Rz {

class PadShortcut : public Behaviour {
    RZ_COMPONENT(PadShortcut)
    PadButton padButton = PadButton::Start;

    template <class V>
    void Fields(V& v) {
        v("padButton", padButton);
    }

    void Update() override;
    // Whether a tap at the button's centre would reach it now.
    bool Reachable() const;
};

}  // namespace Rz
