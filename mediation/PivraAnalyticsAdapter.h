#pragma once
// What the mediation's analytics dispatch forwards to: the base of the analytics adapters
// (GameAnalytics, Firebase), which live in the analytics library. That library fills the two
// slots below from its registration function; while a slot is empty the mediation starts no
// such adapter and its events are dropped, as they are before the analytics start.

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/sdk/LevelPlay.h"

class PivraAnalyticsAdapter : public Rz::Behaviour {
  public:
    virtual void Initialize() {}
    virtual void GenericDesignEvent(const std::string&) {}
    virtual void GenericProgressionStart(const std::string&) {}
    virtual void GenericProgressionComplete(const std::string&) {}
    virtual void GenericProgressionFail(const std::string&) {}
    virtual void ProgressionStart(const std::string&, int) {}
    virtual void ProgressionComplete(const std::string&, int) {}
    virtual void ProgressionFail(const std::string&, int) {}
    virtual void ResourceAddedEvent(const std::string& /*currency*/, float /*amount*/,
                                    const std::string& /*resourceType*/,
                                    const std::string& /*itemId*/) {}
    virtual void ResourceSpentEvent(const std::string&, float, const std::string&,
                                    const std::string&) {}
    virtual void AppOpenEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    virtual void BannerEvent(const std::string&, const std::string&) {}
    virtual void MRECEvent(const std::string&, const std::string&) {}
    virtual void InterstitialEvent(const std::string&, const std::string&) {}
    virtual void RewardedVideoEvent(const std::string&, const std::string&) {}
    virtual void VornikAdDisplayed(const std::string&) {}
    virtual void VornikAdClicked(const std::string&) {}
    virtual void IronsourceImpressionDataEvent(const Rz::LevelPlay::ImpressionData&) {}

    // How the mediation finds an adapter on its object and adds one there.
    struct Slot {
        std::function<PivraAnalyticsAdapter*(Rz::GameObject&)> find;
        std::function<PivraAnalyticsAdapter*(Rz::GameObject&)> add;
        explicit operator bool() const { return find && add; }
    };
    static inline Slot GameAnalytics;
    static inline Slot Firebase;
};
