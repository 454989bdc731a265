/*
 * Forwards the game's analytics events to the Pivra instance and drops them when there is none;
 * nothing is queued. Unlike the ad calls, events do not wait for the instance to be initialised.
 */
#include "mediation/MediationServices.h"
#include "mediation/Pivra.h"
#include "platform/sdk/Smartlook.h"
#include "project/SharedUtils.h"

using VornikGames::Shared::SharedUtils;

// Shares the Missing flag with the ad calls: if an ad call has just logged the miss, an event
// after it stays silent until either side sees an instance again.
bool MediationEvents::IsPivraAvailable() {
    if (Pivra::Instance()) {
        MediationSeen(MediationMiss::Missing);
        return true;
    }
    if (FirstMediationMiss(MediationMiss::Missing))
        SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::Pivra,
                         SharedUtils::MessageTypes::Info);
    return false;
}

void MediationEvents::GenericDesignEvent(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericDesignEvent(eventName);
}

void MediationEvents::PlayButtonEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->PlayButtonEvent();
}

void MediationEvents::ShopOpenEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->ShopOpenEvent();
}

void MediationEvents::ShopExitEvent() {
    if (IsPivraAvailable()) Pivra::Instance()->ShopExitEvent();
}

void MediationEvents::GenericProgressionStart(const std::string& eventName) {
    if (!IsPivraAvailable()) return;
    // Sent after the availability test, so without an instance Smartlook gets no event either.
    Rz::Smartlook::TrackCustomEvent(eventName);
    Pivra::Instance()->GenericProgressionStart(eventName);
}

void MediationEvents::GenericProgressionComplete(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericProgressionComplete(eventName);
}

void MediationEvents::GenericProgressionFail(const std::string& eventName) {
    if (IsPivraAvailable()) Pivra::Instance()->GenericProgressionFail(eventName);
}
