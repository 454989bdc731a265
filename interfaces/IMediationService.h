#pragma once
// The mediation library as the project start-up drives it: initialised (or fed again) with the
// server's ad lists, its app-open events, and the settings the shared project state sets. A
// start-up without the mediation finds no service and starts without ads.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace VornikGames::Shared {
struct AdConfig;
struct CampaignData;
enum class Platforms : int32_t;
enum class Brands : int32_t;
}  // namespace VornikGames::Shared

namespace Game {

class IMediationService {
  public:
    static constexpr const char* kServiceName = "IMediationService";
    using AdConfigList = std::optional<std::vector<VornikGames::Shared::AdConfig>>;
    using CampaignList = std::optional<std::vector<VornikGames::Shared::CampaignData>>;

    virtual ~IMediationService() = default;

    // Starts the mediation with the server's lists, or feeds a started one again; either list
    // may be absent. Makes the persistent mediation object when no scene carried one.
    virtual void Initialize(const AdConfigList& configs, const CampaignList& campaigns) = 0;
    // `handler` runs each time an app-open ad fails to load, or is closed, for the rest of the
    // run.
    virtual void SubscribeAppOpenLoadFailed(std::function<void()> handler) = 0;
    virtual void SubscribeAppOpenClosed(std::function<void()> handler) = 0;
    // The mediation settings the project state decides.
    virtual void SetPlatform(VornikGames::Shared::Platforms platform) = 0;
    virtual void SetLogs(bool enabled) = 0;
    virtual void SetBrand(VornikGames::Shared::Brands brand) = 0;
};

}  // namespace Game
