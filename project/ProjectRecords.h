#pragma once
// The project record the project-configuration server returns, and the other server and
// editor-sync records. Plain data: read with case-insensitive keys (project/ProjectJson.h),
// unknown keys ignored, missing keys left at their defaults, `null` taken as absent.
//
// `std::optional` marks what may be absent on the wire where absent and empty mean different
// things to a reader: the mediation treats a present-but-empty ad configuration list (or key)
// unlike a missing one, and a body without `ProjectConfig` is not a project record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VornikGames::Shared {

struct ProjectConfig {
    bool IsTestAdsEnabled = false;
    bool IsShowAdsEnabled = false;
    bool IsShowCrossPromoEnabled = false;
    bool IsLogsEnabled = false;
    bool IsUniversalCampaignPoolActive = false;
    int32_t CampaignTypeToRunInProject = 0;

    template <class V>
    void Fields(V& v) {
        v("IsTestAdsEnabled", IsTestAdsEnabled);
        v("IsShowAdsEnabled", IsShowAdsEnabled);
        v("IsShowCrossPromoEnabled", IsShowCrossPromoEnabled);
        v("IsLogsEnabled", IsLogsEnabled);
        v("IsUniversalCampaignPoolActive", IsUniversalCampaignPoolActive);
        v("CampaignTypeToRunInProject", CampaignTypeToRunInProject);
    }
};

struct AdPlacement {
    bool IsEnabled = false;
    // A `PlacementNames` member name, matched exactly by the reader of the record.
    std::string PlacementName;

    template <class V>
    void Fields(V& v) {
        v("IsEnabled", IsEnabled);
        v("PlacementName", PlacementName);
    }
};

struct ConfigData {
    float AdTimer = 0.f;
    // A JSON array of `Networks` names or numbers, carried as a string.
    std::string NetworkPriority;
    int32_t BannerSize = 0;
    int32_t BannerPosition = 0;
    // Counted from 0 on the wire; the mediation settings store it plus one.
    int32_t MRECPosition = 0;

    template <class V>
    void Fields(V& v) {
        v("AdTimer", AdTimer);
        v("NetworkPriority", NetworkPriority);
        v("BannerSize", BannerSize);
        v("BannerPosition", BannerPosition);
        v("MRECPosition", MRECPosition);
    }
};

// Network identifiers; absent or empty means "not configured".
struct AdIds {
    std::optional<std::string> ISKey;
    std::optional<std::string> AdmobAppId;
    std::optional<std::string> AdmobAppOpenid;
    std::optional<std::string> AdmobBannerId;
    std::optional<std::string> AdmobMrecid;
    std::optional<std::string> AdmobInterstitialid;
    std::optional<std::string> AdmobRewardedid;
    std::optional<std::string> FacebookAppId;
    std::optional<std::string> GAGameKey;
    std::optional<std::string> GASecretKey;
    std::optional<std::string> GadsmeAPIKey;
    std::optional<std::string> ByteBrewGameId;
    std::optional<std::string> ByteBrewSDKKey;
    std::optional<std::string> AppLovinSDKKey;
    std::optional<std::string> AppLovinAppOpenid;
    std::optional<std::string> AppLovinBannerId;
    std::optional<std::string> AppLovinMrecid;
    std::optional<std::string> AppLovinInterstitialid;
    std::optional<std::string> AppLovinRewardedid;

    template <class V>
    void Fields(V& v) {
        v("ISKey", ISKey);
        v("AdmobAppId", AdmobAppId);
        v("AdmobAppOpenid", AdmobAppOpenid);
        v("AdmobBannerId", AdmobBannerId);
        v("AdmobMrecid", AdmobMrecid);
        v("AdmobInterstitialid", AdmobInterstitialid);
        v("AdmobRewardedid", AdmobRewardedid);
        v("FacebookAppId", FacebookAppId);
        v("GAGameKey", GAGameKey);
        v("GASecretKey", GASecretKey);
        v("GadsmeAPIKey", GadsmeAPIKey);
        v("ByteBrewGameId", ByteBrewGameId);
        v("ByteBrewSDKKey", ByteBrewSDKKey);
        v("AppLovinSDKKey", AppLovinSDKKey);
        v("AppLovinAppOpenid", AppLovinAppOpenid);
        v("AppLovinBannerId", AppLovinBannerId);
        v("AppLovinMrecid", AppLovinMrecid);
        v("AppLovinInterstitialid", AppLovinInterstitialid);
        v("AppLovinRewardedid", AppLovinRewardedid);
    }
};

struct AdConfig {
    // "Google", "Apple" or "Amazon"; other values are ignored by the mediation settings.
    std::string Platform;
    std::optional<::VornikGames::Shared::ConfigData> ConfigData;
    std::optional<::VornikGames::Shared::AdIds> AdIds;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("ConfigData", ConfigData);
        v("AdIds", AdIds);
    }
};

// One cross-promotion campaign.
struct CampaignData {
    int32_t ProjectId = 0;
    std::string ProjectName;
    std::string DownloadURL;
    // The campaign video's address; after its download, the local file path.
    std::string VideoURL;

    template <class V>
    void Fields(V& v) {
        v("ProjectId", ProjectId);
        v("ProjectName", ProjectName);
        v("DownloadURL", DownloadURL);
        v("VideoURL", VideoURL);
    }
};

// The body of the project request.
struct Project {
    std::optional<::VornikGames::Shared::ProjectConfig> ProjectConfig;
    std::optional<std::vector<AdPlacement>> AdPlacements;
    // Several entries for one platform: the last one counts.
    std::optional<std::vector<AdConfig>> AdConfigs;
    std::optional<std::vector<CampaignData>> CampaignsData;

    template <class V>
    void Fields(V& v) {
        v("ProjectConfig", ProjectConfig);
        v("AdPlacements", AdPlacements);
        v("AdConfigs", AdConfigs);
        v("CampaignsData", CampaignsData);
    }
};

// Body of the ads-configuration request (editor tooling).
struct AdConfigsData {
    std::optional<std::vector<AdConfig>> AdConfigs;

    template <class V>
    void Fields(V& v) {
        v("AdConfigs", AdConfigs);
    }
};

// The server's error and message bodies (lower-case keys); the game reads neither.
struct ErrorResponse {
    std::string detail;

    template <class V>
    void Fields(V& v) {
        v("detail", detail);
    }
};

struct MessageResponse {
    std::string message;
    std::string detail;

    template <class V>
    void Fields(V& v) {
        v("message", message);
        v("detail", detail);
    }
};

// --- Editor-side sync file records ("ProjectSettings/ProjectMeta.asset") ---

struct ProjectComplete {
    std::string Platform;  // a `Platforms` name
    std::string SyncType;  // a `SharedUtils::SyncTypes` name
    bool IsSynced = false;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("SyncType", SyncType);
        v("IsSynced", IsSynced);
    }
};

struct AdComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;
    int32_t SyncCounter = 0;
    std::vector<std::string> FileName;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("SyncType", SyncType);
        v("IsSynced", IsSynced);
        v("SyncCounter", SyncCounter);
        v("FileName", FileName);
    }
};

struct ProjectMeta {
    int32_t ProjectId = 0;
    std::string ProjectVersion;
    std::vector<ProjectComplete> CheckList;
    std::vector<AdComplete> AdCompleted;

    ProjectMeta() = default;
    ProjectMeta(int32_t id, std::string version)
        : ProjectId(id), ProjectVersion(std::move(version)) {}

    template <class V>
    void Fields(V& v) {
        v("ProjectId", ProjectId);
        v("ProjectVersion", ProjectVersion);
        v("CheckList", CheckList);
        v("AdCompleted", AdCompleted);
    }
};

}  // namespace VornikGames::Shared
