#include "project/EventsManager.h"

#include "mediation/Pivra.h"
#include "platform/sdk/Smartlook.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::SharedUtils;

bool EventsManager::IsPivraAvailable() {
    if (Pivra::Instance()) return true;
    SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Pivra,
                     SharedUtils::MessageTypes::Info);
    return false;
}

void EventsManager::GenericDesignEvent(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericDesignEvent(eventName);
}

void EventsManager::PlayButtonEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->PlayButtonEvent();
}

void EventsManager::ShopOpenEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->ShopOpenEvent();
}

void EventsManager::ShopExitEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->ShopExitEvent();
}

void EventsManager::GenericProgressionStart(const std::string& eventName) {
    if (!IsPivraAvailable()) return;
    Rz::Smartlook::TrackCustomEvent(eventName);
    Pivra::Instance()->GenericProgressionStart(eventName);
}

void EventsManager::GenericProgressionComplete(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericProgressionComplete(eventName);
}

void EventsManager::GenericProgressionFail(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericProgressionFail(eventName);
}
