#pragma once
// Analytics adapters for services this build does not talk to: every operation does nothing,
// no event reaches those services, and their identifiers in the project record stay unused.

#include "mediation/PivraAnalyticsAdapter.h"
#include "platform/engine/TypeInfo.h"

class Pivra_ByteBrew : public PivraAnalyticsAdapter {
    RZ_COMPONENT(Pivra_ByteBrew)
};
class Pivra_Kochava : public PivraAnalyticsAdapter {
    RZ_COMPONENT(Pivra_Kochava)
};
class Pivra_Facebook : public PivraAnalyticsAdapter {
    RZ_COMPONENT(Pivra_Facebook)
};
class Pivra_AppLovin : public PivraAnalyticsAdapter {
    RZ_COMPONENT(Pivra_AppLovin)
};
