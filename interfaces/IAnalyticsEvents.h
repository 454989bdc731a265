#pragma once
// The game's analytics events (EventsManager's calls), forwarded by the mediation library to
// the analytics SDKs it carries. Events sent while the mediation is absent are dropped with a
// log line; none is queued.

#include <string>

namespace Game {

class IAnalyticsEvents {
  public:
    static constexpr const char* kServiceName = "IAnalyticsEvents";

    virtual ~IAnalyticsEvents() = default;

    virtual void GenericDesignEvent(const std::string& eventName) = 0;
    virtual void PlayButtonEvent() = 0;
    virtual void ShopOpenEvent() = 0;
    virtual void ShopExitEvent() = 0;
    // Progression of a level: `eventName` is e.g. "mode_2_gameplay_start".
    virtual void GenericProgressionStart(const std::string& eventName) = 0;
    virtual void GenericProgressionComplete(const std::string& eventName) = 0;
    virtual void GenericProgressionFail(const std::string& eventName) = 0;
};

}  // namespace Game
