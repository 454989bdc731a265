#pragma once
// The player's progress: one record shared by the whole game (`SaveData::Instance`), written as
// a whole to the save file by Lumo_SaveSystem after every change a caller wants kept. The
// fields are listed in declaration order, which is also their order in the file.

#include <memory>
#include <string>
#include <vector>

// One entry per player of the player selection.
class PlayerData {
  public:
    bool isUnlocked = false;
    // The player whose upgrades this entry holds; empty until its first upgrade.
    std::string playerName;
    // Which of the player's five attributes are upgraded; empty before the first upgrade.
    std::vector<bool> UpgradedAttributes;

    PlayerData() = default;
    explicit PlayerData(bool unlocked) : isUnlocked(unlocked) {}
    bool operator==(const PlayerData&) const = default;

    template <class V>
    void Fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("playerName", playerName);
        v("UpgradedAttributes", UpgradedAttributes);
    }
};

// Reserved; carries nothing.
class UpgradeData {
  public:
    bool operator==(const UpgradeData&) const = default;
    template <class V>
    void Fields(V&) {}
};

// Unlock state of one main-menu mode.
class RerizorGameMode {
  public:
    bool isModeUnlocked = false;

    RerizorGameMode() = default;
    explicit RerizorGameMode(bool unlocked) : isModeUnlocked(unlocked) {}
    bool operator==(const RerizorGameMode&) const = default;

    template <class V>
    void Fields(V& v) {
        v("isModeUnlocked", isModeUnlocked);
    }
};

class SaveData {
  public:
    // The shared record (not saved); made by GameManager::InitializeGame.
    static inline std::unique_ptr<SaveData> Instance;

    float MusicVolume = 1;
    float SFXVolume = 1;
    bool carTutorial = false;
    bool isTutorial = false;
    int Level = 1;
    int Coins = 0;
    int Gems = 0;
    int rerizorSenstivity = 1;
    std::vector<PlayerData> PlayersData;
    std::vector<UpgradeData> UpgradedPlayerData;
    int previousHighScore = 1000;
    int playerHighScore = 0;
    int previousDestroyedCars = 0;
    int VornikAdsCounter = 0;
    int VornikAdsConditionalCounter = 0;
    // Reserved; nothing fills or checks it.
    std::string hashOfSaveData;
    bool FirstModePlayed = false;
    int TotalModes = 4;
    std::vector<RerizorGameMode> rerizorGameModes;

    bool operator==(const SaveData&) const = default;

    template <class V>
    void Fields(V& v) {
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("carTutorial", carTutorial);
        v("isTutorial", isTutorial);
        v("Level", Level);
        v("Coins", Coins);
        v("Gems", Gems);
        v("rerizorSenstivity", rerizorSenstivity);
        v("PlayersData", PlayersData);
        v("UpgradedPlayerData", UpgradedPlayerData);
        v("previousHighScore", previousHighScore);
        v("playerHighScore", playerHighScore);
        v("previousDestroyedCars", previousDestroyedCars);
        v("VornikAdsCounter", VornikAdsCounter);
        v("VornikAdsConditionalCounter", VornikAdsConditionalCounter);
        v("hashOfSaveData", hashOfSaveData);
        v("FirstModePlayed", FirstModePlayed);
        v("TotalModes", TotalModes);
        v("rerizorGameModes", rerizorGameModes);
    }

    // Change the shared balance (whichever record they are called on) and write the file.
    static void AddCoins(int coinsAmount);
    static void RemoveCoins(int coinsAmount);
    static void AddGems(int gemsAmount);
    static void RemoveGems(int gemsAmount);

    // The largest index below TotalModes whose mode is unlocked; 0 when none is.
    int GetHighestModeIndex() const;
};
