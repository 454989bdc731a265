#pragma once
// A consent adapter slot for a second consent platform; it has no behaviour.

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

class Pivra_GoogleChoice : public Rz::Behaviour {
    RZ_COMPONENT(Pivra_GoogleChoice)
};
