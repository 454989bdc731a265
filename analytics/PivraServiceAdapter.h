#pragma once
// The common shape of the two analytics adapters (game analytics, app analytics): every
// dispatch operation of the mediation turned into one of a few sends of the adapter's service,
// each with its log line. An adapter names its service and gives its sends as a table:
//
//   design events and the generic progression start, complete and fail: one event without
//     parameters, logged "<service>: <kind> Event -> Event Name : <name>";
//   indexed progression: the service's progression event, logged
//     "<service>: Progression Event -> Event Name : <name> | Value : <index>";
//   ad events of the five formats: the event names of PivraAdEvents, each sent as one event
//     without parameters, logged "<service>: Ad <action> Event -> Ad Network : ... | Ad Type :
//     ... | Ad Placement : <placement>" in the service's words;
//   resources and cross-promotion: the service's own events and lines.

#include <string>

#include "analytics/PivraAdEvents.h"
#include "mediation/PivraAnalyticsAdapter.h"

class PivraServiceAdapter : public PivraAnalyticsAdapter {
  public:
    enum class Progression { Start, Complete, Fail };

    // What one service does with each kind of event.
    struct Service {
        const char* name;  // at the head of its log lines
        void (*sendNamed)(const std::string& name);
        void (*sendProgression)(Progression status, const std::string& EventName, int Index);
        // Sends and logs a resource gained (or spent).
        void (*resource)(bool gained, const std::string& Currency, float Amount,
                         const std::string& ResourceType, const std::string& ItemId);
        // Sends and logs a cross-promotion ad displayed (or clicked).
        void (*crossPromo)(bool clicked, const std::string& AppName);
        // Its ad line, "<name>: Ad <action> Event -> Ad Network : <network> | Ad Type : <type> |
        // Ad Placement : <placement>": its word for the event type, and its two columns of the
        // format table (PivraAdEvents::Names).
        std::string (*adAction)(const std::string& eventType);
        const char* PivraAdEvents::FormatNames::*adNetwork;
        const char* PivraAdEvents::FormatNames::*adType;
    };

    explicit PivraServiceAdapter(const Service& service) : service_(service) {}

    void GenericDesignEvent(const std::string& eventName) final;
    void GenericProgressionStart(const std::string& eventName) final;
    void GenericProgressionComplete(const std::string& eventName) final;
    void GenericProgressionFail(const std::string& eventName) final;
    void ProgressionStart(const std::string& EventName, int Index) final;
    void ProgressionComplete(const std::string& EventName, int Index) final;
    void ProgressionFail(const std::string& EventName, int Index) final;
    void ResourceAddedEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId) final;
    void ResourceSpentEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId) final;
    void AppOpenEvent(const std::string& eventType, const std::string& placement) final;
    void BannerEvent(const std::string& eventType, const std::string& placement) final;
    void MRECEvent(const std::string& eventType, const std::string& placement) final;
    void InterstitialEvent(const std::string& eventType, const std::string& placement) final;
    void RewardedVideoEvent(const std::string& eventType, const std::string& placement) final;
    void VornikAdDisplayed(const std::string& AppName) final;
    void VornikAdClicked(const std::string& AppName) final;

  private:
    void Generic(const char* kind, const std::string& eventName);
    void Indexed(Progression status, const std::string& EventName, int Index);
    void AdEvent(PivraAdEvents::Format format, const std::string& eventType,
                 const std::string& placement);

    const Service& service_;
};
