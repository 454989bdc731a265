#pragma once
// On a panel: shows the cross-promotion video while the panel shows.

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

class NativeVideoEnabler : public Rz::Behaviour {
    RZ_COMPONENT(NativeVideoEnabler)
  public:
    void OnEnable() override;
    void OnDisable() override;
};
