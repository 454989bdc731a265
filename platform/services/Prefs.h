#pragma once
// The preference store: small typed values (int, float, string) by key, kept as one JSON file
// "prefs.json" in the data folder. Loaded on first use; Save writes it atomically. Values set
// but not saved are lost when the game dies, so callers save after changes that must stick.
// A key holds one type: asking for another type gives the default.

#include <string>
#include <string_view>

namespace Rz::Prefs {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int def = 0);
void SetInt(std::string_view key, int value);
float GetFloat(std::string_view key, float def = 0);
void SetFloat(std::string_view key, float value);
std::string GetString(std::string_view key, std::string def = "");
void SetString(std::string_view key, std::string value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes the store when anything changed since the last load or save.
void Save();
// Forgets unsaved changes and reads the file again (also after DataFolder::SetPath).
void Reload();

}  // namespace Rz::Prefs
