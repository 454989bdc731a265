#pragma once
// The framework's settings asset: project identity per store platform, ad switches and
// placements, store links, time scales, fades, level and player locks. Loaded once from the
// resource "VornikGames/Lumo/LumoSettings" and changed only in memory (the server's project
// record overrides the ad switches and placements).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/ProjectEnums.h"
#include "project/SettingsRecords.h"

namespace VornikGames::Lumo::Settings {

class LumoSettings {
  public:
    static constexpr const char* kResourcePath = "VornikGames/Lumo/LumoSettings";

    // --- Fields, in the asset's order, with the defaults of a fresh asset ---
    std::string UserSignature;
    std::string GitURL;
    int32_t ProjectID = 0;
    Shared::Platforms Platform = Shared::Platforms::Google;
    Shared::Orientation ProjectOrientation = Shared::Orientation::Landscape;
    std::optional<ProjectInfo> ProjectData_Google;
    std::optional<ProjectInfo> ProjectData_Apple;
    std::optional<ProjectInfo> ProjectData_Amazon;
    std::optional<ProjectInfo> ProjectData_UDP;
    std::string PublicKey;
    std::string AppleID;
    std::string Icon;  // resource path of the project icon (editor tooling)
    std::string IconPath;
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    bool EnableLogs = false;
    std::string RateUs_Google = "Not Fetched";
    std::string RateUs_Amazon = "Not Fetched";
    std::string RateUs_Apple = "Not Fetched";
    std::string MoreGames_Google = "Not Fetched";
    std::string MoreGames_Amazon = "Not Fetched";
    std::string MoreGames_Apple = "Not Fetched";
    std::string SpotlightVideo;  // resource path of the local cross-promotion video
    std::string SpotlightVideoPath;
    bool FadeTransition = true;
    float FadeSpeed = 0.5f;
    float DefaultTimeScale = 1.0f;
    float PauseTimeScale = 0.01f;
    bool LockLevels = true;
    int32_t PlayableLevels = 10;
    bool LockPlayers = true;
    int32_t TotalPlayers = 3;
    std::vector<AdPlacements> AdPlacement;
    std::string ProjectName;
    std::string BuildPath;
    Stage ProjectStage = Stage::TESTING;
    BuildLocations BuildLocation = BuildLocations::REMOTE;
    bool FreshCheckout = true;
    BuildTypes BuildType = BuildTypes::AppBundle;

    template <class V>
    void Fields(V& v) {
        v("UserSignature", UserSignature);
        v("GitURL", GitURL);
        v("ProjectID", ProjectID);
        v("Platform", Platform);
        v("ProjectOrientation", ProjectOrientation);
        v("ProjectData_Google", ProjectData_Google);
        v("ProjectData_Apple", ProjectData_Apple);
        v("ProjectData_Amazon", ProjectData_Amazon);
        v("ProjectData_UDP", ProjectData_UDP);
        v("PublicKey", PublicKey);
        v("AppleID", AppleID);
        v("Icon", Icon);
        v("IconPath", IconPath);
        v("EnableAdvertisements", EnableAdvertisements);
        v("EnableTestAds", EnableTestAds);
        v("EnableCrossPromo", EnableCrossPromo);
        v("EnableLogs", EnableLogs);
        v("RateUs_Google", RateUs_Google);
        v("RateUs_Amazon", RateUs_Amazon);
        v("RateUs_Apple", RateUs_Apple);
        v("MoreGames_Google", MoreGames_Google);
        v("MoreGames_Amazon", MoreGames_Amazon);
        v("MoreGames_Apple", MoreGames_Apple);
        v("SpotlightVideo", SpotlightVideo);
        v("SpotlightVideoPath", SpotlightVideoPath);
        v("FadeTransition", FadeTransition);
        v("FadeSpeed", FadeSpeed);
        v("DefaultTimeScale", DefaultTimeScale);
        v("PauseTimeScale", PauseTimeScale);
        v("LockLevels", LockLevels);
        v("PlayableLevels", PlayableLevels);
        v("LockPlayers", LockPlayers);
        v("TotalPlayers", TotalPlayers);
        v("AdPlacement", AdPlacement);
        v("ProjectName", ProjectName);
        v("BuildPath", BuildPath);
        v("ProjectStage", ProjectStage);
        v("BuildLocation", BuildLocation);
        v("FreshCheckout", FreshCheckout);
        v("BuildType", BuildType);
    }

    // The settings: on first use the asset, or the defaults above when there is none or it
    // does not read as settings; kept for the process.
    static LumoSettings& Instance();
    // Drops the cached settings so the next Instance() reads the asset again (tests), or
    // installs `settings` as the instance.
    static void ResetForTests();
    static void SetInstanceForTests(std::unique_ptr<LumoSettings> settings);

    static int32_t GetProjectID() { return Instance().ProjectID; }
    static Shared::Platforms GetPlatform() { return Instance().Platform; }
    static const std::string& GetSignature() { return Instance().UserSignature; }
    static ProjectInfo GetProjectInfo() { return GetProjectInfoExplicit(GetPlatform()); }
    // A fresh empty record for a platform outside the four, or one without a record.
    static ProjectInfo GetProjectInfoExplicit(Shared::Platforms platform);
    static Shared::Brands GetBrand() { return GetProjectInfo().Brand; }
    static Shared::Brands GetBrandExplicit(Shared::Platforms platform) {
        return GetProjectInfoExplicit(platform).Brand;
    }
    // Version + "_" + build code of that platform's record.
    static std::string GetProjectVersionAndBundle(Shared::Platforms platform);
    static std::string GetRateUsURL();
    // Absent on UDP.
    static std::optional<std::string> GetMoreGamesURL();
    // The first placement entry with that name, or nullptr.
    static const AdPlacements* GetPlacementByName(Shared::PlacementNames placementName);
    static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
    static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
    static bool EnableFadeTransition() { return Instance().FadeTransition; }
    static float GetFadeSpeed() { return Instance().FadeSpeed; }
    static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
    static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
    static bool GetLockLevels() { return Instance().LockLevels; }
    static int32_t GetPlayableLevels() { return Instance().PlayableLevels; }
    static bool GetLockPlayers() { return Instance().LockPlayers; }
    static int32_t GetTotalPlayers() { return Instance().TotalPlayers; }
    static void SetTotalPlayers(int32_t count) { Instance().TotalPlayers = count; }
    static Stage GetProjectStage() { return Instance().ProjectStage; }
    // Full path of the brand's logo image under the resources, or absent.
    static std::optional<std::string> GetBrandLogo();

    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                        bool enableCrosspromo, bool enableLogs);
    static void OverridePlacements(std::vector<AdPlacements> placements);
    // Copies the settings into the shared project state and the mediation settings.
    static void OverrideSharedData();
    static void ResetAdvertisementsData();

    // --- Editor-side operations (not used while the game runs) ---
    static void ResetAllSettings();
    static void CopyGoogleSettingstoOthers();
    static bool ValidateSignature(const std::string& signature, std::string& errorMessage);
    static std::pair<bool, std::string> BuildPrechecks();

  private:
    static std::unique_ptr<LumoSettings>& Storage();
    static std::optional<ProjectInfo>* RecordOf(LumoSettings& s, Shared::Platforms platform);
};

}  // namespace VornikGames::Lumo::Settings
