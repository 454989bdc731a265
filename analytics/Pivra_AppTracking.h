#pragma once
// The tracking-permission step of Apple builds, run once per installation: the game's own
// explanatory pre-popup, then (when its button is tapped) the system's dialog through the
// game-analytics SDK. The answer is stored under "app_tracking" (0 not determined,
// 1 authorized, 2 denied, 3 restricted) and reported through OnAuthorizationRequestCompleted,
// on which the mediation starts analytics and the ad networks. Later starts report the stored
// answer at once.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/GameAnalyticsSdk.h"

class Pivra_AppTracking : public Rz::Behaviour, public Rz::GameAnalyticsSdk::ITrackingListener {
    RZ_COMPONENT(Pivra_AppTracking)
  public:
    static inline Rz::Event<int> OnAuthorizationRequestCompleted;

    void Initialize();
    // The pre-popup button's action.
    void AcceptAuthorize(Rz::GameObject* popup);

    void GameAnalyticsATTListenerNotDetermined() override { Answered(0); }
    void GameAnalyticsATTListenerAuthorized() override { Answered(1); }
    void GameAnalyticsATTListenerDenied() override { Answered(2); }
    void GameAnalyticsATTListenerRestricted() override { Answered(3); }

    void OnDestroy() override;

  private:
    void Answered(int status);
};
