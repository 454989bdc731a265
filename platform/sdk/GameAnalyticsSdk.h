#pragma once
// Stand-in for the game-analytics SDK: initialisation with the game's keys, design,
// progression, resource and ad events, and the tracking-authorization request of Apple
// builds. Every event is written as the service would receive it to "gameanalytics.jsonl" in
// the data folder (platform/sdk/AnalyticsSink.h). Events sent before Initialize are kept by
// the SDK and written once it has initialised, as the real one queues them.
//
// The tracking request stands in for the system's permission dialog: it is answered on the
// main thread after the sandbox's delay with the sandbox's answer ("tracking" in the ad
// sandbox settings), or left open for a test or the bot (AnswerTracking) when the answer is
// empty.

#include <string>

namespace Rz::GameAnalyticsSdk {

inline constexpr const char* kEventsFile = "gameanalytics.jsonl";

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class TrackingStatus { NotDetermined = 0, Authorized = 1, Denied = 2, Restricted = 3 };

// Receives the answer of a tracking-authorization request.
class ITrackingListener {
  public:
    virtual ~ITrackingListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
};

// Starts a session with the game's keys (the secret key signs requests; it is never written).
void Initialize(const std::string& gameKey, const std::string& secretKey);
bool IsInitialized();

void NewDesignEvent(const std::string& eventId);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02);
void NewProgressionEvent(ProgressionStatus status, const std::string& progression01, int score);
void NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                      const std::string& itemType, const std::string& itemId);
void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                const std::string& adPlacement);

// Asks the player for tracking permission; `listener` hears the answer unless it is dropped
// first (Forget).
void RequestTrackingAuthorization(ITrackingListener* listener);
// Whether a request waits for its answer.
bool TrackingRequestOpen();
// Answers the open request (the player's choice on the system dialog); false when none is open.
bool AnswerTracking(TrackingStatus status);
// Drops `listener` from an open request (it is being destroyed).
void Forget(ITrackingListener* listener);

// Not initialised, nothing queued, no open request (tests).
void ResetForTests();

}  // namespace Rz::GameAnalyticsSdk
