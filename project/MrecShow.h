#pragma once
// On a panel: while the panel shows, the game is paused (pause time scale) and a medium
// rectangle is up; hiding the panel restores the time scale and hides the medium rectangle.

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

class MrecShow : public Rz::Behaviour {
    RZ_COMPONENT(MrecShow)
  public:
    void OnEnable() override;
    void OnDisable() override;
};
