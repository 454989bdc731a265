/*
 * Runs analytics tests on top of the mediation fixture. The constructor clears static state before
 * it registers components and services, StartAnalytics waits for both adapters, and the readers
 * turn recorded events into short lines that tests compare as whole lists. The readers and
 * ClearEventFiles work on the same two files, so a test can clear them to look at a single step.
 */
#pragma once
// The mediation fixture with the analytics library registered, its SDK stand-ins reset, and
// readers of the events the stand-ins wrote.

#include <string>
#include <vector>

#include "analytics/AnalyticsRegistration.h"
#include "analytics/Pivra_AppTracking.h"
#include "analytics/Pivra_Firebase.h"
#include "analytics/Pivra_GameAnalytics.h"
#include "analytics/Pivra_RemoteConfig.h"
#include "interfaces/GameServices.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "tests/mediation/MediationTestSupport.h"

namespace AnalyticsTest {

inline void ResetAnalyticsStatics() {
    Rz::GameAnalyticsSdk::ResetForTests();
    Rz::Firebase::ResetForTests();
    Pivra_AppTracking::OnAuthorizationRequestCompleted.Clear();
}

class Fixture : public MediationTest::Fixture {
  protected:
    Fixture() {
        ResetAnalyticsStatics();
        RegisterAnalyticsComponents();
        InstallAnalyticsServices(Game::GameServices::Of(engine));
        // The sandbox answers at once, so a test runs few frames.
        auto& fb = Rz::SandboxAds::Settings().firebase;
        fb.dependencyLatency = 0;
        fb.fetchLatency = 0.1f;
        Rz::SandboxAds::Settings().tracking.answer = "";
    }
    ~Fixture() override {
        // Shutting down first means that whatever components do while they are destroyed happens
        // before the static state and the two adapter hooks are emptied, so none of it reaches the
        // next test.
        engine.Shutdown();
        ResetAnalyticsStatics();
        PivraAnalyticsAdapter::GameAnalytics = {};
        PivraAnalyticsAdapter::Firebase = {};
    }

    // Starts the mediation (no server data) and runs until both adapters exist.
    Pivra& StartAnalytics() {
        Pivra& p = MakePivra();
        p.Initialize(std::nullopt, std::nullopt);
        // Running out of time is recorded as a failure with the log, but the object is still
        // returned and the test goes on.
        EXPECT_TRUE(runner.RunUntil([&] { return p._GameAnalytics && p._Firebase; }, 10))
            << log.Dump();
        return p;
    }

    // "design:first_open", "progression:Start:x", ... for the game-analytics file.
    static std::vector<std::string> GaEvents() {
        std::vector<std::string> out;
        for (auto& e : Rz::AnalyticsSink::Read(Rz::GameAnalyticsSdk::kEventsFile)) {
            if (e["category"] == "user") continue;
            // Optional parts are added in a fixed order: category "resource" with id
            // "Sink:gems:store:car_3" and amount 2.5 becomes "resource:Sink:gems:store:car_3
            // amount=2.5".
            std::string line = e["category"].get<std::string>();
            if (e.contains("event_id")) line += ":" + e["event_id"].get<std::string>();
            if (e.contains("score")) line += " score=" + e["score"].dump();
            if (e.contains("amount")) line += " amount=" + e["amount"].dump();
            if (e.contains("ad_action"))
                line += ":" + e["ad_action"].get<std::string>() + ":" +
                        e["ad_type"].get<std::string>() + ":" +
                        e["ad_sdk_name"].get<std::string>() + ":" +
                        e["ad_placement"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
    // "name {params}" for the app-analytics file.
    static std::vector<std::string> FbEvents() {
        std::vector<std::string> out;
        for (auto& e : Rz::AnalyticsSink::Read(Rz::Firebase::kEventsFile)) {
            std::string line = e["name"].get<std::string>();
            // An event without parameters is its bare name, so expected lists don't need an empty
            // "{}".
            if (!e["params"].empty()) line += " " + e["params"].dump();
            out.push_back(line);
        }
        return out;
    }
    void ClearEventFiles() {
        // Removing a file that doesn't exist is not an error, so this also works before an event
        // has been written.
        std::filesystem::remove(dataDir / Rz::GameAnalyticsSdk::kEventsFile);
        std::filesystem::remove(dataDir / Rz::Firebase::kEventsFile);
    }
};

}  // namespace AnalyticsTest
