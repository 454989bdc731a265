#pragma once
// The save record's lists that the screens index: one player record per player the selection
// screens show (vehicle records first, tornado records after them) and one entry per menu mode.
// The splash fills them on every start; a reset fills them again at once.

class SaveData;

namespace ShellSaveLists {

// Vehicle players come first in the records: the tornado players' records start here.
inline constexpr int kTornadoRecordOffset = 5;

// Tops up PlayersData to the settings' TotalPlayers (a fresh list: only the first unlocked;
// a short one: locked entries) and rerizorGameModes to TotalModes (entries 0 and 1 unlocked).
void TopUp(SaveData& save);
// Makes sure record `index` exists (locked entries are added as needed).
void EnsurePlayerRecord(SaveData& save, int index);

}  // namespace ShellSaveLists
