#pragma once
// Paths on the project-configuration server, appended to its base address `CORE_URL` (a
// deployment setting: see SharedUtils::CoreUrl / SetCoreUrl).

namespace VornikGames::Shared::SharedConstants {

inline constexpr const char* GET_PROJECT = "/lumo/project";
inline constexpr const char* ADD_REVIEW = "/review/add";
inline constexpr const char* SYNC_PROJECT = "/lumo/project/sync";
inline constexpr const char* SYNC_PROJECT_PLACEMENTS = "/lumo/project/placements/sync";
inline constexpr const char* SYNC_PROJECT_FILE = "/lumo/file/upload";
inline constexpr const char* GET_ADS_CONFIG = "/pivra/configs";
// Against the second server, whose base is `API_URL`.
inline constexpr const char* AUTH_USER = "/auth/validate/signature";
// Full address of the ad-network identifier list read by the iOS build tooling.
inline constexpr const char* GET_SKADNETWORK_IDS = "http://127.0.0.1/skadnetwork/ids.txt";

}  // namespace VornikGames::Shared::SharedConstants
