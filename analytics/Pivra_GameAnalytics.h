#pragma once
// The game-analytics adapter: turns the mediation's analytics dispatch into the game-analytics
// SDK's design, progression, resource and ad events, each with its log line (its sends are
// the service table in the .cpp; the operations are PivraServiceAdapter's). Started once by
// the mediation's analytics start, which then sends "first_open" (once per installation) and
// "app_start" (once per start).

#include "analytics/PivraServiceAdapter.h"
#include "platform/engine/TypeInfo.h"

class Pivra_GameAnalytics : public PivraServiceAdapter {
    RZ_COMPONENT(Pivra_GameAnalytics)
  public:
    Pivra_GameAnalytics();

    void Initialize() override;
};
