/*
 * Pairs enumerations with constexpr tables of their names, which ToString reads from value to text
 * and TryParse from text to value. Overloads pick the table from the enum type, so callers use the
 * same two names throughout. Brands and ProjectCategory can be turned into text but not parsed,
 * and the enums of the settings namespace have no table here. A new member of a tabled enum needs
 * its enumerator, a table row and a larger table size together.
 */
#pragma once
// Enumerations shared by the framework, the mediation library and the analytics layer. Members
// and numbers are fixed: names travel in queries, server records and resource paths, numbers
// are stored in settings.

#include <cstdint>
#include <string_view>

#include "project/EnumNames.h"

namespace VornikGames::Shared {

// A new platform also needs a record field and a case in each platform switch of LumoSettings, or
// its lookups fall through to the empty results.
enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };

enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };

// Action is the category that ResetAllSettings writes into every platform's record.
enum class ProjectCategory : int32_t {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};

// The points in the game where an ad may be shown.
enum class PlacementNames : int32_t {
    // Also the fallback: Lumo_Initializer files a server placement whose name does not parse under
    // MainMenu, so an unknown name such as "Shop" adds another MainMenu entry.
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    ModeSelection = 7,
    AppOpen = 8,
    MediumRectangle = 9,
    Banner = 10,
    FreeCoins = 11,
    RevivePlayer = 12,
};

// The AdMob adapter and the LevelPlay mediation adapter.
enum class Networks : int32_t { ADMOB = 0, MEDIATION = 1 };

// The publishing brand a project belongs to: stored and forwarded, never branched on.
enum class Brands : int32_t { VornikGames = 0, VornikInteractive = 1, VornikStudios = 2 };

// The second template argument is the number of rows. These texts go into the project request, so
// Platforms::Apple is sent as platform=Apple, and a changed spelling changes what the server
// receives.
inline constexpr EnumText::Table<Platforms, 4> kPlatformsNames{{
    {Platforms::Google, "Google"},
    {Platforms::Apple, "Apple"},
    {Platforms::Amazon, "Amazon"},
    {Platforms::UDP, "UDP"},
}};

inline constexpr EnumText::Table<Orientation, 2> kOrientationNames{{
    {Orientation::Landscape, "Landscape"},
    {Orientation::Portrait, "Portrait"},
}};

// Server placement entries are matched against these texts. "Banner" parses to 10, while "banner"
// differs in case and does not parse.
inline constexpr EnumText::Table<PlacementNames, 13> kPlacementNamesNames{{
    {PlacementNames::MainMenu, "MainMenu"},
    {PlacementNames::LevelSelection, "LevelSelection"},
    {PlacementNames::PlayerSelection, "PlayerSelection"},
    {PlacementNames::LoadingScreen, "LoadingScreen"},
    {PlacementNames::PauseScreen, "PauseScreen"},
    {PlacementNames::LevelComplete, "LevelComplete"},
    {PlacementNames::LevelFailed, "LevelFailed"},
    {PlacementNames::ModeSelection, "ModeSelection"},
    {PlacementNames::AppOpen, "AppOpen"},
    {PlacementNames::MediumRectangle, "MediumRectangle"},
    {PlacementNames::Banner, "Banner"},
    {PlacementNames::FreeCoins, "FreeCoins"},
    {PlacementNames::RevivePlayer, "RevivePlayer"},
}};

inline constexpr EnumText::Table<Networks, 2> kNetworksNames{{
    {Networks::ADMOB, "ADMOB"},
    {Networks::MEDIATION, "MEDIATION"},
}};

// GetBrandLogo lower-cases these names to build file names, so renaming VornikStudios here would
// also require renaming vornikstudios.png or its .jpg.
inline constexpr EnumText::Table<Brands, 3> kBrandsNames{{
    {Brands::VornikGames, "VornikGames"},
    {Brands::VornikInteractive, "VornikInteractive"},
    {Brands::VornikStudios, "VornikStudios"},
}};

inline constexpr EnumText::Table<ProjectCategory, 17> kProjectCategoryNames{{
    {ProjectCategory::Action, "Action"},
    {ProjectCategory::Adventure, "Adventure"},
    {ProjectCategory::Arcade, "Arcade"},
    {ProjectCategory::Board, "Board"},
    {ProjectCategory::Card, "Card"},
    {ProjectCategory::Casino, "Casino"},
    {ProjectCategory::Casual, "Casual"},
    {ProjectCategory::Education, "Education"},
    {ProjectCategory::Music, "Music"},
    {ProjectCategory::Puzzle, "Puzzle"},
    {ProjectCategory::Racing, "Racing"},
    {ProjectCategory::RolePlaying, "RolePlaying"},
    {ProjectCategory::Simulation, "Simulation"},
    {ProjectCategory::Sports, "Sports"},
    {ProjectCategory::Strategy, "Strategy"},
    {ProjectCategory::Trivia, "Trivia"},
    {ProjectCategory::Word, "Word"},
}};

// The result is a plain pointer that the caller does not own or free.
constexpr const char* ToString(Platforms v) {
    return EnumText::Name(kPlatformsNames, v);
}
constexpr const char* ToString(Orientation v) {
    return EnumText::Name(kOrientationNames, v);
}
constexpr const char* ToString(PlacementNames v) {
    return EnumText::Name(kPlacementNamesNames, v);
}
constexpr const char* ToString(Networks v) {
    return EnumText::Name(kNetworksNames, v);
}
constexpr const char* ToString(Brands v) {
    return EnumText::Name(kBrandsNames, v);
}
constexpr const char* ToString(ProjectCategory v) {
    return EnumText::Name(kProjectCategoryNames, v);
}
// Exact, case-sensitive member names.
constexpr bool TryParse(std::string_view t, Platforms& out) {
    return EnumText::Parse(kPlatformsNames, t, out);
}
constexpr bool TryParse(std::string_view t, Orientation& out) {
    return EnumText::Parse(kOrientationNames, t, out);
}
// Callers must check the result. Lumo_Initializer assigns its fallback again on false, so it does
// not depend on what `out` holds after a failed parse.
constexpr bool TryParse(std::string_view t, PlacementNames& out) {
    return EnumText::Parse(kPlacementNamesNames, t, out);
}
constexpr bool TryParse(std::string_view t, Networks& out) {
    return EnumText::Parse(kNetworksNames, t, out);
}

}  // namespace VornikGames::Shared

namespace VornikGames::Lumo::Settings {

// Has numbers but no text form here, so neither ToString nor TryParse accepts it.
enum class CampaignType : int32_t {
    LocalCampaign = 0,
    BrandCampaign = 1,
    CategoryCampaign = 2,
    UniversalCampaign = 3,
};

// Build stage; the game reads it through the settings.
enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
// REMOTE is the value of fresh settings, before an asset is read.
enum class BuildLocations : int32_t { REMOTE = 0, LOCAL = 1 };
// AppBundle is likewise the starting value in LumoSettings.
enum class BuildTypes : int32_t { AppBundle = 0, APK = 1 };

}  // namespace VornikGames::Lumo::Settings
