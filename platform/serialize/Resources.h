#pragma once
// Assets by path under the Resources folder: JSON text assets (settings) and prefabs. A path
// has no extension: "VornikGames/Lumo/LumoSettings" is
// Resources/VornikGames/Lumo/LumoSettings.json. Paths with an orientation variant end in " ({0})";
// Format fills it.

#include <optional>
#include <string>

namespace Rz {

class GameObject;

namespace Resources {

void SetRoot(std::string resourcesDir);
const std::string& Root();
// The text of a JSON asset, or nothing (logged) when it does not exist.
std::optional<std::string> LoadText(const std::string& path);
bool Exists(const std::string& path);
// The template object of a prefab, loaded once and kept; nullptr (logged) when missing or
// malformed. Instantiate copies it; the template itself never runs callbacks.
GameObject* LoadPrefab(const std::string& path);
// Forgets loaded templates (tests that change files between loads).
void ClearCache();
// "Prefabs/Rate-Dialog ({0})" with "Landscape" -> "Prefabs/Rate-Dialog (Landscape)".
std::string Format(const std::string& path, const std::string& value);

}  // namespace Resources
}  // namespace Rz
