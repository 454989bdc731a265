/*
 * Carries out the mediation's analytics calls through the function table in service_. Named
 * events, indexed progressions and ad events each go through a private helper that sends first and
 * then writes one log line, while resources and cross-promotion are passed straight to table
 * functions that do both themselves. The adapter keeps only a reference to the table, so the table
 * must outlive it.
 */
#include "analytics/PivraServiceAdapter.h"

#include "project/PivraLog.h"

using Format = PivraAdEvents::Format;

// The kind appears only in the log. The service gets the bare name, so a start and a fail both
// called "boss" reach sendNamed as the same "boss".
void PivraServiceAdapter::Generic(const char* kind, const std::string& eventName) {
    service_.sendNamed(eventName);
    PivraLog::Info(std::string(service_.name) + ": " + kind +
                   " Event -> Event Name : " + eventName);
}

// The status goes to the service but not into the log: start and fail of "world" with index 3 both
// log "Event Name : world | Value : 3".
void PivraServiceAdapter::Indexed(Progression status, const std::string& EventName, int Index) {
    service_.sendProgression(status, EventName, Index);
    PivraLog::Info(std::string(service_.name) + ": Progression Event -> Event Name : " + EventName +
                   " | Value : " + std::to_string(Index));
}

// May send more than once but logs once. An interstitial "show" at placement "menu" sends
// "interstitial_show" and then "interstitial_show_menu"; a "fail" there sends only
// "interstitial_fail_menu".
void PivraServiceAdapter::AdEvent(Format format, const std::string& eventType,
                                  const std::string& placement) {
    for (const std::string& name : PivraAdEvents::EventNames(format, eventType, placement))
        service_.sendNamed(name);
    const PivraAdEvents::FormatNames& names = PivraAdEvents::Names(format);
    // The table holds pointers to members, so names.*service_.adNetwork reads the service's own
    // column of the format's row. For a banner that is "Mediation" with firebaseNetwork and
    // "mediation" with gameAnalyticsNetwork.
    PivraLog::Info(std::string(service_.name) + ": Ad " + service_.adAction(eventType) +
                   " Event -> Ad Network : " + names.*service_.adNetwork +
                   " | Ad Type : " + names.*service_.adType + " | Ad Placement : " + placement);
}

void PivraServiceAdapter::GenericDesignEvent(const std::string& eventName) {
    Generic("Design", eventName);
}
void PivraServiceAdapter::GenericProgressionStart(const std::string& eventName) {
    Generic("Progression Start", eventName);
}
void PivraServiceAdapter::GenericProgressionComplete(const std::string& eventName) {
    Generic("Progression Complete", eventName);
}
void PivraServiceAdapter::GenericProgressionFail(const std::string& eventName) {
    Generic("Progression Fail", eventName);
}

void PivraServiceAdapter::ProgressionStart(const std::string& EventName, int Index) {
    Indexed(Progression::Start, EventName, Index);
}
void PivraServiceAdapter::ProgressionComplete(const std::string& EventName, int Index) {
    Indexed(Progression::Complete, EventName, Index);
}
void PivraServiceAdapter::ProgressionFail(const std::string& EventName, int Index) {
    Indexed(Progression::Fail, EventName, Index);
}

void PivraServiceAdapter::ResourceAddedEvent(const std::string& Currency, float Amount,
                                             const std::string& ResourceType,
                                             const std::string& ItemId) {
    // Gain and spend differ only in this flag. Amount is passed on with its sign unchanged, so the
    // table function has to express the direction.
    service_.resource(true, Currency, Amount, ResourceType, ItemId);
}
void PivraServiceAdapter::ResourceSpentEvent(const std::string& Currency, float Amount,
                                             const std::string& ResourceType,
                                             const std::string& ItemId) {
    service_.resource(false, Currency, Amount, ResourceType, ItemId);
}

// In the five format methods t is the event type and p the placement; the order matters, as both
// are strings and a swap would still compile.
void PivraServiceAdapter::AppOpenEvent(const std::string& t, const std::string& p) {
    AdEvent(Format::AppOpen, t, p);
}
void PivraServiceAdapter::BannerEvent(const std::string& t, const std::string& p) {
    AdEvent(Format::Banner, t, p);
}
void PivraServiceAdapter::MRECEvent(const std::string& t, const std::string& p) {
    AdEvent(Format::Mrec, t, p);
}
void PivraServiceAdapter::InterstitialEvent(const std::string& t, const std::string& p) {
    AdEvent(Format::Interstitial, t, p);
}
void PivraServiceAdapter::RewardedVideoEvent(const std::string& t, const std::string& p) {
    AdEvent(Format::RewardedVideo, t, p);
}

void PivraServiceAdapter::VornikAdDisplayed(const std::string& AppName) {
    // The flag means clicked, so a display passes false.
    service_.crossPromo(false, AppName);
}
void PivraServiceAdapter::VornikAdClicked(const std::string& AppName) {
    service_.crossPromo(true, AppName);
}
