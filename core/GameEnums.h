/*
 * Defines the shared enumerations and, for scenes, modes and states, constant tables that pair
 * values with names. ToString reads a table from value to name and TryParse from name to value;
 * states have no parser. A new enumerator in one of these three needs a row in its table and a
 * larger table size.
 */
#pragma once
// The enumerations every screen and gameplay class shares. Values are fixed: scene names are the
// `Scenes` member names, and numbers are stored in scene files and settings.

#include <cstdint>
#include <string_view>

#include "project/EnumNames.h"

namespace VornikInteractive::Lumo::Generic {

enum class Scenes : int32_t {
    SplashScreen = 0,
    LoadingScreen = 1,
    MainMenu = 2,
    LevelSelection = 3,
    PlayerSelection = 4,
    RerizorSelection = 5,
    Prototype = 6,
    GamePlay = 7,
    Tutorial = 8,
};

// Numbering starts at 1, so a zeroed or default value matches no mode.
enum class GameMode : int32_t {
    RerizorChaser = 1,
    RerizorRampage = 2,
    LevelMode = 3,
    RerizorSurvival = 4,
    Tutorial = 5,
};

enum class GameState : int32_t {
    None = 0,
    GamePaused = 1,
    GameResumed = 2,
    GameWin = 3,
    GameLoose = 4,
};

// The value 8 is unused. Keep the gap: closing it would shift Upgrades and the sounds after it,
// and stored numbers would then select other sounds.
enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
    Upgrades = 9,
    RerizorFailed = 10,
    CarFailed = 11,
    VictorySound = 12,
};

enum class ItemPurchaseTypes : int32_t {
    None = 0,
    LevelBased = 1,
    VirtualItem = 2,
};

// Zero is a real currency here, unlike ItemPurchaseTypes, where zero means none.
enum class CurrencyTypes : int32_t {
    Coins = 0,
    Other = 1,
    Gems = 2,
};

// The text is what the scene loader receives, so each string must match its scene's name exactly.
inline constexpr EnumText::Table<Scenes, 9> kScenesNames{{
    {Scenes::SplashScreen, "SplashScreen"},
    {Scenes::LoadingScreen, "LoadingScreen"},
    {Scenes::MainMenu, "MainMenu"},
    {Scenes::LevelSelection, "LevelSelection"},
    {Scenes::PlayerSelection, "PlayerSelection"},
    {Scenes::RerizorSelection, "RerizorSelection"},
    {Scenes::Prototype, "Prototype"},
    {Scenes::GamePlay, "GamePlay"},
    {Scenes::Tutorial, "Tutorial"},
}};

// Rows pair value and name explicitly; a row's position isn't its value, as row 0 holds mode 1.
inline constexpr EnumText::Table<GameMode, 5> kGameModeNames{{
    {GameMode::RerizorChaser, "RerizorChaser"},
    {GameMode::RerizorRampage, "RerizorRampage"},
    {GameMode::LevelMode, "LevelMode"},
    {GameMode::RerizorSurvival, "RerizorSurvival"},
    {GameMode::Tutorial, "Tutorial"},
}};

inline constexpr EnumText::Table<GameState, 5> kGameStateNames{{
    {GameState::None, "None"},
    {GameState::GamePaused, "GamePaused"},
    {GameState::GameResumed, "GameResumed"},
    {GameState::GameWin, "GameWin"},
    {GameState::GameLoose, "GameLoose"},
}};

// The scene name handed to the scene loader.
constexpr const char* ToString(Scenes v) {
    return EnumText::Name(kScenesNames, v);
}
constexpr const char* ToString(GameMode v) {
    return EnumText::Name(kGameModeNames, v);
}
constexpr const char* ToString(GameState v) {
    return EnumText::Name(kGameStateNames, v);
}
constexpr bool TryParse(std::string_view text, Scenes& out) {
    return EnumText::Parse(kScenesNames, text, out);
}
constexpr bool TryParse(std::string_view text, GameMode& out) {
    return EnumText::Parse(kGameModeNames, text, out);
}

}  // namespace VornikInteractive::Lumo::Generic

// What the player selection screen shows.
enum class PlayerType : int32_t {
    Car = 0,
    Rerizor = 1,
};

// Which tutorial the tutorial scene runs; `None` outside the tutorial.
enum class TutorialModes : int32_t {
    // None is 2, not 0, so a zeroed value means the car tutorial; set None explicitly outside the
    // tutorial.
    CarTutorial = 0,
    RerizorTutorial = 1,
    None = 2,
};
