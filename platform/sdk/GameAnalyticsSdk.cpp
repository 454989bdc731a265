/*
 * Turns analytics calls into JSON objects and appends them to the events file, and plays the
 * tracking-permission dialog for one listener at a time. The event functions build an object with
 * a "category" and pass it to Send, which queues it until Initialize has run and writes it
 * directly afterwards. A tracking request is stored in the same shared state and is closed by
 * AnswerTracking, called either by the sandbox's timer or from outside.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include <vector>

#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/SandboxAds.h"

namespace Rz::GameAnalyticsSdk {

namespace {

struct State {
    bool initialized = false;
    std::vector<Json::Value> pending;  // sent before Initialize
    // Borrowed, not owned. Null means that no request is open, which is what TrackingRequestOpen
    // and AnswerTracking test.
    ITrackingListener* listener = nullptr;
    int request = 0;  // the open tracking request's number
};

State& S() {
    static State state;
    return state;
}

void Send(Json::Value event) {
    if (!S().initialized) {
        S().pending.push_back(std::move(event));
        return;
    }
    AnalyticsSink::Append(kEventsFile, event);
}

const char* Name(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only for a value outside the enum, since each enumerator returns above; the same
    // holds for the two overloads below.
    return "Start";
}

const char* Name(AdAction a) {
    switch (a) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    return "show";
}

const char* Name(AdType t) {
    switch (t) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
    }
    return "video";
}

// Joins status and id with a colon: Start with "world1" gives "Start:world1". The two-part
// overload passes "world1:level3", which gives "Start:world1:level3".
Json::Value Progression(ProgressionStatus status, const std::string& id) {
    Json::Value e;
    e["category"] = "progression";
    e["event_id"] = std::string(Name(status)) + ":" + id;
    return e;
}

// `known` tells the real answer "notDetermined" from unrecognised text, as both return
// NotDetermined. The match is exact, so "Denied" is unknown while "denied" is not.
TrackingStatus ParseAnswer(const std::string& answer, bool& known) {
    known = true;
    if (answer == "authorized") return TrackingStatus::Authorized;
    if (answer == "denied") return TrackingStatus::Denied;
    if (answer == "restricted") return TrackingStatus::Restricted;
    if (answer == "notDetermined") return TrackingStatus::NotDetermined;
    known = false;
    return TrackingStatus::NotDetermined;
}

}  // namespace

void Initialize(const std::string& gameKey, const std::string& /*secretKey*/) {
    // A second call changes nothing, even with another key.
    if (S().initialized) return;
    S().initialized = true;
    Json::Value session;
    session["category"] = "user";
    session["game_key"] = gameKey;
    // The session line goes out before the queued events, so it precedes them in the file; they
    // follow in the order they were sent.
    AnalyticsSink::Append(kEventsFile, session);
    std::vector<Json::Value> pending;
    // Takes the queue out of the shared state, so that no written event stays behind in it.
    pending.swap(S().pending);
    for (auto& e : pending)
        AnalyticsSink::Append(kEventsFile, e);
}

bool IsInitialized() {
    return S().initialized;
}

void NewDesignEvent(const std::string& eventId) {
    Json::Value e;
    e["category"] = "design";
    e["event_id"] = eventId;
    Send(std::move(e));
}

void NewProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    Send(Progression(status, progression01));
}

void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                         const std::string& progression02) {
    Send(Progression(status, progression01 + ":" + progression02));
}

void NewProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) {
    Json::Value e = Progression(status, progression01);
    e["score"] = score;
    Send(std::move(e));
}

void NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                      const std::string& itemType, const std::string& itemId) {
    Json::Value e;
    e["category"] = "resource";
    // Four parts, for example "Source:coins:reward:daily". The direction shows only in the first
    // part; a Sink keeps the amount exactly as the caller gave it.
    e["event_id"] = std::string(flow == ResourceFlow::Source ? "Source" : "Sink") + ":" + currency +
                    ":" + itemType + ":" + itemId;
    e["amount"] = Json::detail::FloatToDouble(amount);
    Send(std::move(e));
}

void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                const std::string& adPlacement) {
    Json::Value e;
    e["category"] = "ads";
    e["ad_action"] = Name(action);
    e["ad_type"] = Name(type);
    e["ad_sdk_name"] = adSdkName;
    e["ad_placement"] = adPlacement;
    Send(std::move(e));
}

void RequestTrackingAuthorization(ITrackingListener* listener) {
    S().listener = listener;
    // Lets a timer recognise that it is out of date. If request 2 is made while the timer of
    // request 1 still runs, that timer finds 2 instead of 1 and leaves the new request open.
    const int request = ++S().request;
    const auto& tracking = SandboxAds::Settings().tracking;
    bool known = false;
    TrackingStatus answer = ParseAnswer(tracking.answer, known);
    if (!known) return;  // the dialog stays open for the player, a test or the bot
    SandboxAds::After(tracking.delay, [request, answer] {
        // If the request was already answered by hand the number still matches, but AnswerTracking
        // then finds no listener and does nothing.
        if (S().request == request) AnswerTracking(answer);
    });
}

bool TrackingRequestOpen() {
    return S().listener != nullptr;
}

bool AnswerTracking(TrackingStatus status) {
    ITrackingListener* listener = S().listener;
    if (!listener) return false;
    // Cleared before the callback, so a listener that makes a new request from inside it does not
    // have that request wiped afterwards.
    S().listener = nullptr;
    switch (status) {
        case TrackingStatus::NotDetermined:
            listener->GameAnalyticsATTListenerNotDetermined();
            break;
        case TrackingStatus::Authorized:
            listener->GameAnalyticsATTListenerAuthorized();
            break;
        case TrackingStatus::Denied:
            listener->GameAnalyticsATTListenerDenied();
            break;
        case TrackingStatus::Restricted:
            listener->GameAnalyticsATTListenerRestricted();
            break;
    }
    return true;
}

void Forget(ITrackingListener* listener) {
    // Only the matching listener is dropped, so one object going away cannot cancel another's
    // request. Since the pointer is not owned, a listener must call this before it dies with its
    // request open.
    if (S().listener == listener) S().listener = nullptr;
}

void ResetForTests() {
    // Queued events are discarded unwritten, and a waiting listener is dropped without an answer.
    S() = State{};
}

}  // namespace Rz::GameAnalyticsSdk
