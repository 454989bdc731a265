#pragma once
// The game-analytics adapter: turns the mediation's analytics dispatch into the game-analytics
// SDK's design, progression, resource and ad events, each with its log line. Started once by
// the mediation's analytics start, which then sends "first_open" (once per installation) and
// "app_start" (once per start).

#include "analytics/PivraAdEventAdapter.h"
#include "platform/engine/TypeInfo.h"

class Pivra_GameAnalytics : public PivraAdEventAdapter {
    RZ_COMPONENT(Pivra_GameAnalytics)
  public:
    void Initialize() override;
    void GenericDesignEvent(const std::string& eventName) override;
    void GenericProgressionStart(const std::string& eventName) override;
    void GenericProgressionComplete(const std::string& eventName) override;
    void GenericProgressionFail(const std::string& eventName) override;
    void ProgressionStart(const std::string& EventName, int Index) override;
    void ProgressionComplete(const std::string& EventName, int Index) override;
    void ProgressionFail(const std::string& EventName, int Index) override;
    void ResourceAddedEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId) override;
    void ResourceSpentEvent(const std::string& Currency, float Amount,
                            const std::string& ResourceType, const std::string& ItemId) override;
    void VornikAdDisplayed(const std::string& AppName) override;
    void VornikAdClicked(const std::string& AppName) override;

  private:
    void AdEvent(PivraAdEvents::Format format, const std::string& eventType,
                 const std::string& placement) override;
    void IndexedProgression(int status, const std::string& EventName, int Index);
    void Resource(bool gained, const std::string& Currency, float Amount,
                  const std::string& ResourceType, const std::string& ItemId);
};
