#pragma once
// The app-analytics adapter: turns the mediation's analytics dispatch into the service's
// events (predefined level and currency events where it has them), each with its log line;
// checks the service's dependencies at start and then, when the mediation settings ask for
// it, fetches and activates the remote configuration into the remote-configuration holder.
// Events are handed to the service whether or not the dependency check has succeeded.

#include "analytics/PivraAdEventAdapter.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/Firebase.h"

class Pivra_Firebase : public PivraAdEventAdapter {
    RZ_COMPONENT(Pivra_Firebase)
  public:
    bool isInitialized = false;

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
    void IronsourceImpressionDataEvent(
        const Rz::LevelPlay::ImpressionData& impressionData) override;

    // --- Remote configuration ---
    void InitializeFirebaseRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(const Rz::Firebase::Task& fetchTask);

  private:
    void AdEvent(PivraAdEvents::Format format, const std::string& eventType,
                 const std::string& placement) override;
    void Activated(const Rz::Firebase::Task& task);
    // Runs `fn` later only while this adapter lives.
    std::function<void(const Rz::Firebase::Task&)> Guard(
        void (Pivra_Firebase::*fn)(const Rz::Firebase::Task&));
};
