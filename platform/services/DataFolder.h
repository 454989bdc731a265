#pragma once
// Where the game keeps what must survive a restart (save file, preferences, downloaded videos):
// $XDG_DATA_HOME/rerizor, else $HOME/.local/share/rerizor. Made on first use.

#include <string>
#include <string_view>

namespace Rz::DataFolder {

// The folder, created when first asked for (a failure to create it is logged once).
const std::string& Path();
// Points the game at another folder (tests, a portable install); created on next use.
void SetPath(std::string dir);
// Where the folder is when SetPath was never called (read from the environment each time).
std::string DefaultPath();
// Path() + "/" + name.
std::string Join(std::string_view name);

}  // namespace Rz::DataFolder
