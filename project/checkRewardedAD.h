#pragma once
// On a button that offers a rewarded video: the button appears only when a video is ready.

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

class checkRewardedAD : public Rz::Behaviour {
    RZ_COMPONENT(checkRewardedAD)
  public:
    void OnEnable() override;
};
