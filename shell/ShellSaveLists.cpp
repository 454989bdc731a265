/*
 * Grows the save record's lists to the needed length, appending only, so existing entries keep
 * their contents.
 */
#include "shell/ShellSaveLists.h"

#include "core/SaveData.h"
#include "project/LumoSettings.h"

namespace ShellSaveLists {

void TopUp(SaveData& save) {
    const int players = VornikGames::Lumo::Settings::LumoSettings::GetTotalPlayers();
    for (int i = static_cast<int>(save.PlayersData.size()); i < players; ++i)
        save.PlayersData.emplace_back(i == 0);
    // With one mode saved and TotalModes at 4, index 1 is added with true, 2 and 3 with false.
    for (int i = static_cast<int>(save.rerizorGameModes.size()); i < save.TotalModes; ++i)
        save.rerizorGameModes.emplace_back(i <= 1);
}

void EnsurePlayerRecord(SaveData& save, int index) {
    if (index < 0) return;
    while (static_cast<int>(save.PlayersData.size()) <= index)
        save.PlayersData.emplace_back(save.PlayersData.empty());
}

}  // namespace ShellSaveLists
