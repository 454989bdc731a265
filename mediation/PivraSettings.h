#pragma once
// The mediation library's settings asset: per-platform network keys and AdMob identifiers, the
// network priority list, banner and medium-rectangle positions, and the test and log switches.
// Loaded once from "VornikGames/Pivra/PivraSettings" and changed only in memory, by the
// framework and by the server's ad configuration (SetMediationDataFromServer).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mediation/PivraEnums.h"
#include "platform/engine/Math.h"
#include "platform/sdk/LevelPlay.h"
#include "project/ProjectEnums.h"
#include "project/ProjectRecords.h"

class PivraSettings {
  public:
    // AdMob application id and ad units of one platform.
    struct AdMobIDs {
        std::string AppID;
        VornikGames::Pivra::AdMobAdUnits AdUnits;
        AdMobIDs() = default;
        explicit AdMobIDs(std::string appId) : AppID(std::move(appId)) {}
        template <class V>
        void Fields(V& v) {
            v("AppID", AppID);
            v("AdUnits", AdUnits);
        }
    };
    struct GameAnalyticsIDs {
        std::string GameKey;
        std::string SecretKey;
        GameAnalyticsIDs() = default;
        GameAnalyticsIDs(std::string game, std::string secret)
            : GameKey(std::move(game)), SecretKey(std::move(secret)) {}
        template <class V>
        void Fields(V& v) {
            v("GameKey", GameKey);
            v("SecretKey", SecretKey);
        }
    };
    struct ByteBrewIDs {
        std::string GameId;
        std::string SDKKey;
        ByteBrewIDs(std::string game, std::string key)
            : GameId(std::move(game)), SDKKey(std::move(key)) {}
    };

    using Platforms = VornikGames::Shared::Platforms;
    using Networks = VornikGames::Shared::Networks;

    static constexpr const char* PivraSettingsAssetName = "PivraSettings";
    static constexpr const char* kResourcePath = "VornikGames/Pivra/PivraSettings";
    static constexpr const char* Pivra_Version = "8.9";

    // --- The server's data, as last received (not part of the asset file) ---
    std::optional<VornikGames::Shared::AdIds> Google_IDs, Amazon_IDs, Apple_IDs;
    VornikGames::Shared::AdConfig config_Google, config_Apple, config_Amazon;

    // --- Asset fields, in declaration order ---
    bool enablePlugin = false;
    std::string UserSignature;
    std::string BundleIdentifier;
    VornikGames::Shared::Brands Brand = VornikGames::Shared::Brands::VornikGames;
    Platforms Platform = Platforms::Google;
    float AdDelay = 0.5f;
    float TimerValue = 5.f;
    // Empty means "no key".
    std::string MEDKEY_Google, MEDKEY_Amazon, MEDKEY_Apple;
    // A record whose AppID is empty in the asset file counts as absent.
    std::optional<AdMobIDs> AdmobIDs_Google, AdmobIDs_Amazon, AdmobIDs_Apple;
    std::string FacebookAppId;
    std::optional<GameAnalyticsIDs> GameAnalyticsIDs_Google, GameAnalyticsIDs_Amazon,
        GameAnalyticsIDs_Apple;
    std::vector<Networks> NetworkPriority;
    bool remoteConfig = false;
    VornikGames::Pivra::BannerSizes BannerSize = VornikGames::Pivra::BannerSizes::SMART;
    VornikGames::Pivra::BannerPositions BannerPosition = VornikGames::Pivra::BannerPositions::TOP;
    VornikGames::Pivra::MRECPositions MRECPosition = VornikGames::Pivra::MRECPositions::BOTTOMLEFT;
    bool ChildDirected = false;
    bool Logs = false;
    bool Validation = false;
    bool TestMode = false;
    bool TestSuite = false;

    // The settings object: loaded from the resources on first use. Without the asset an error
    // is logged and a default object stands in, so callers never read a missing object.
    static PivraSettings& Instance();
    static void SetInstance(std::unique_ptr<PivraSettings> settings);
    // Forgets the cached object; the next use loads the asset again (tests).
    static void ResetForTests();
    // Parses an asset text into a settings object; false with `error` when malformed.
    static bool FromJson(const std::string& text, PivraSettings& out, std::string* error);

    static void ShowError(const std::string& message);
    static void ShowWarning(const std::string& message);

    static void SetMediationDataFromServer(
        const std::vector<VornikGames::Shared::AdConfig>& adConfigs);
    static void SetMediationIDs();
    static void SetNetworkPriority();
    static void SetBannerValues();
    static void SetTimerValue();

    static bool IsPlacementEnabled(VornikGames::Shared::PlacementNames placementName);

    static std::string GetMediationKey();
    static std::optional<std::string> GetAdmobAppId();
    static std::optional<VornikGames::Pivra::AdMobAdUnits> GetAdmobAdUnits();
    static const std::vector<Networks>& GetNetworkPriority() { return Instance().NetworkPriority; }
    static int GetMediationNetworkPriorityIndex();
    static bool IsAdvertisementsEnabled();
    static float GetAdDelay() { return Instance().AdDelay; }
    static float GetAdTimer() { return Instance().TimerValue; }
    static VornikGames::Pivra::BannerPositions GetBannerPosition() {
        return Instance().BannerPosition;
    }
    static VornikGames::Pivra::MRECPositions GetMRECPosition() { return Instance().MRECPosition; }
    static Rz::LevelPlay::BannerSize GetBannerSize();
    static bool GetTestMode() { return Instance().TestMode; }
    static bool GetTestSuite() { return Instance().TestSuite; }
    static bool GetLogs() { return Instance().Logs; }
    static bool GetValidation() { return Instance().Validation; }
    static bool IsChildDirected() { return Instance().ChildDirected; }
    static bool RemoteConfig() { return Instance().remoteConfig; }
    static Platforms GetPlatform() { return Instance().Platform; }
    static VornikGames::Shared::Brands GetBrand() { return Instance().Brand; }
    static const std::string& GetSignature() { return Instance().UserSignature; }

    static void SetPlatform(Platforms platform) { Instance().Platform = platform; }
    static void SetBrand(VornikGames::Shared::Brands brand) { Instance().Brand = brand; }
    static void SetLogs(bool logs) { Instance().Logs = logs; }
    static void SetTestMode(bool test) { Instance().TestMode = test; }
    static void SetValidation(bool state) { Instance().Validation = state; }
    static void SetAdTimer(float timer, Platforms platform);
    static void SetBuildTimeParameters(const std::string& signature,
                                       VornikGames::Shared::Brands brand, Platforms platform,
                                       const std::string& buildStage);

    static Rz::Color GetHighlightColorForDirectory(const std::string& path);
    static Rz::Color GetHighlightColorForFile(const std::string& path);
    static void GetMediationKeys() {}
    static void ResetPivra() {}

    // The member name of a network value, or its number when it names no member.
    static std::string NetworkName(Networks network);

  private:
    static const VornikGames::Shared::AdConfig* CurrentConfig();
};
