#pragma once
// The shared project state (project id, signature, platform, log and test-ads switches) that
// the framework, the mediation and the cross-promotion read, and the shared log with its
// per-library prefixes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "project/ProjectEnums.h"

namespace VornikGames::Shared {

class SharedUtils {
  public:
    enum class MessageSource : int32_t { Lumo = 0, Pivra = 1, VORNIKADS = 2 };
    enum class MessageTypes : int32_t { Info = 0, Error = 1, Warning = 2 };
    enum class SyncTypes : int32_t {
        Project = 0,
        Icon = 1,
        Interstitial = 2,
        Placements = 3,
        IdFetch = 4,
        NetworkData = 5,
        Video = 6,
        CPId = 7,
        InterstitialVideo = 8,
        Spotlight = 9,
    };

    // --- Shared project state: filled from the settings by LumoSettings::OverrideSharedData ---
    static inline int32_t ProjectID = -1;
    // A credential: sent only in the "signature" request header, never logged.
    static inline std::string Signature;
    static inline bool EnableLogs = true;
    static inline bool TestAds = true;
    static inline Brands Brand = Brands::VornikGames;
    static inline Platforms Platform = Platforms::Google;
    static inline ProjectCategory Category = ProjectCategory::Action;
    static inline Orientation GameOrientation = Orientation::Landscape;

    // Errors always; information and warnings only while EnableLogs is on.
    static void Log(std::string_view message, MessageSource source, MessageTypes type);

    static void ShowMessage_Lumo(std::string_view message);
    static void ShowWarning_Lumo(std::string_view message);
    static void ShowError_Lumo(std::string_view message);
    static void ShowMessage_Pivra(std::string_view message);
    static void ShowWarning_Pivra(std::string_view message);
    static void ShowError_Pivra(std::string_view message);

    // Whether a server message reads as an error ("failed", "sorry", "invalid", "mismatch").
    static bool HasError_Pivra(std::string_view query);
    // The same; "failed" is not looked for when `ignore` is true.
    static bool HasError_Lumo(std::string_view query, bool ignore);
    static bool IsStringValid(std::string_view value) { return !value.empty(); }

    static Platforms GetCurrentPlatform() { return Platform; }
    static int32_t GetProjectId() { return ProjectID; }
    // Opens another app's store page for the current platform (nothing on UDP).
    static void OpenAppURL(std::string_view appID);
    // The editor-side sync file, relative to the engine project folder.
    static std::string GetSavePath();
    // Whether the sync file lists `syncType` for `platform` (in AdCompleted when
    // `isInterstitial`, else in CheckList); false without a file.
    static bool IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial);
    static std::pair<bool, std::string> IsBundleIdValid(std::string_view bundleId, Brands brand);

    // Base address of the project-configuration server (the deployment setting `CORE_URL`);
    // the command line's --server sets it.
    static const std::string& CoreUrl();
    static void SetCoreUrl(std::string url);

    // Whether `text` holds a line break or another control character: such a value is never
    // put into a request header or query.
    static bool HasControlCharacters(std::string_view text);

    // Back to the values before any override (tests start from a known state).
    static void ResetForTests();
};

const char* ToString(SharedUtils::SyncTypes v);

}  // namespace VornikGames::Shared
