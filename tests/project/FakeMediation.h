/*
 * Records what the start-up code hands to the mediation and plays no ads. Each Initialize appends
 * one entry, so tests count attempts by the size of the list, while the subscribed handlers are
 * kept for a test to call itself.
 */
#pragma once
// The mediation as the project start-up sees it, recording every call.

#include <functional>
#include <optional>
#include <vector>

#include "interfaces/IMediationService.h"
#include "project/ProjectEnums.h"
#include "project/ProjectRecords.h"

namespace ProjectTest {

// An absent list stays distinct from an empty one, which tests rely on after a failed fetch.
struct MediationCall {
    std::optional<std::vector<VornikGames::Shared::AdConfig>> configs;
    std::optional<std::vector<VornikGames::Shared::CampaignData>> campaigns;
};

struct FakeMediation final : Game::IMediationService {
    std::vector<MediationCall> starts;
    std::vector<std::function<void()>> appOpenFailed, appOpenClosed;
    // These three stay empty until their setter is called, and a repeated call overwrites the
    // value.
    std::optional<VornikGames::Shared::Platforms> platform;
    std::optional<bool> logs;
    std::optional<VornikGames::Shared::Brands> brand;

    void Initialize(const AdConfigList& configs, const CampaignList& campaigns) override {
        starts.push_back({configs, campaigns});
    }
    void SubscribeAppOpenLoadFailed(std::function<void()> h) override {
        appOpenFailed.push_back(std::move(h));
    }
    void SubscribeAppOpenClosed(std::function<void()> h) override {
        appOpenClosed.push_back(std::move(h));
    }
    void SetPlatform(VornikGames::Shared::Platforms p) override { platform = p; }
    void SetLogs(bool on) override { logs = on; }
    void SetBrand(VornikGames::Shared::Brands b) override { brand = b; }
};

}  // namespace ProjectTest
