#pragma once
// The save file "SaveData.sav" in the persistent data folder: the JSON of SaveData::Instance
// with every UTF-16 code unit XOR-ed with a key derived from the project id, so a copy from
// another project or a hand-edited file no longer reads as a save and is replaced. An older
// plain "SavedGame.json" is converted on first load.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Lumo_SaveSystem {
  public:
    static std::string GetSavePath();
    static std::string GetLegacySavePath();

    // Each code unit c becomes (c XOR key) mod 65536; applying it twice gives the input back.
    static std::u16string EncryptDecryptData(std::u16string_view gameData);
    static std::u16string EncryptDecryptData(std::u16string_view gameData, uint32_t key);
    // The save key of the current project id (never stored).
    static uint32_t GetIntegerValue();
    static uint32_t KeyForProject(int32_t projectId);

    // JSON text -> file bytes (nothing for text that is not UTF-8), and back (nothing when the
    // bytes do not unscramble to text).
    static std::optional<std::string> ScrambleText(std::string_view json, uint32_t key);
    static std::optional<std::string> UnscrambleText(std::string_view fileBytes, uint32_t key);

    static void SaveProgress();
    // The same; the first log line names the caller.
    static void SaveProgress(const std::string& name);
    static void LoadProgress();
    static void DeleteProgress();
    // The main menu's reset: a new record replaces the shared one, the file is deleted, and the
    // load that follows finds no file and writes the initial record.
    static void ResetProgress();
};
