/*
 * Each public call passes a member-function pointer of the analytics interface to one of the two
 * Send overloads, which calls it on the service found at that moment. Without a service the event
 * is dropped silently, with no queue and no log line.
 */
#include "project/EventsManager.h"

#include "interfaces/GameServices.h"
#include "interfaces/IAnalyticsEvents.h"

namespace {
// The lookup is repeated for every event instead of keeping a pointer, so events sent before the
// service exists cost nothing and later ones still reach it.
void Send(void (Game::IAnalyticsEvents::*event)()) {
    if (auto* events = Game::FindService<Game::IAnalyticsEvents>()) (events->*event)();
}
void Send(void (Game::IAnalyticsEvents::*event)(const std::string&), const std::string& name) {
    if (auto* events = Game::FindService<Game::IAnalyticsEvents>()) (events->*event)(name);
}
}  // namespace

void EventsManager::GenericDesignEvent(const std::string& eventName) {
    Send(&Game::IAnalyticsEvents::GenericDesignEvent, eventName);
}
void EventsManager::PlayButtonEvent() {
    Send(&Game::IAnalyticsEvents::PlayButtonEvent);
}
void EventsManager::ShopOpenEvent() {
    Send(&Game::IAnalyticsEvents::ShopOpenEvent);
}
void EventsManager::ShopExitEvent() {
    Send(&Game::IAnalyticsEvents::ShopExitEvent);
}
void EventsManager::GenericProgressionStart(const std::string& eventName) {
    Send(&Game::IAnalyticsEvents::GenericProgressionStart, eventName);
}
void EventsManager::GenericProgressionComplete(const std::string& eventName) {
    Send(&Game::IAnalyticsEvents::GenericProgressionComplete, eventName);
}
void EventsManager::GenericProgressionFail(const std::string& eventName) {
    Send(&Game::IAnalyticsEvents::GenericProgressionFail, eventName);
}
