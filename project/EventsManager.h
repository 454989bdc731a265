#pragma once
// The game's only way to analytics: forwards each event to the analytics events service (the
// mediation library's dispatch, which fans it out to the analytics services) when it exists.

#include <string>

class EventsManager {
  public:
    static void GenericDesignEvent(const std::string& eventName);
    static void PlayButtonEvent();
    static void ShopOpenEvent();
    static void ShopExitEvent();
    // Also a custom event of the same name to the user-recording service.
    static void GenericProgressionStart(const std::string& eventName);
    static void GenericProgressionComplete(const std::string& eventName);
    static void GenericProgressionFail(const std::string& eventName);
};
