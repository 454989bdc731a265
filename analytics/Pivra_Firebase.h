#pragma once
// The app-analytics adapter: turns the mediation's analytics dispatch into the service's
// events (predefined level and currency events where it has them), each with its log line
// (its sends are the service table in the .cpp; the operations are PivraServiceAdapter's);
// checks the service's dependencies at start and then, when the mediation settings ask for
// it, fetches and activates the remote configuration into the remote-configuration holder.
// Events are handed to the service whether or not the dependency check has succeeded.

#include "analytics/PivraServiceAdapter.h"
#include "platform/engine/TypeInfo.h"
#include "platform/sdk/Firebase.h"

class Pivra_Firebase : public PivraServiceAdapter {
    RZ_COMPONENT(Pivra_Firebase)
  public:
    Pivra_Firebase();

    bool isInitialized = false;

    void Initialize() override;
    void IronsourceImpressionDataEvent(
        const Rz::LevelPlay::ImpressionData& impressionData) override;

    // --- Remote configuration ---
    void InitializeFirebaseRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(const Rz::Firebase::Task& fetchTask);

  private:
    void Activated(const Rz::Firebase::Task& task);
    // Runs `fn` later only while this adapter lives.
    std::function<void(const Rz::Firebase::Task&)> Guard(
        void (Pivra_Firebase::*fn)(const Rz::Firebase::Task&));
};
