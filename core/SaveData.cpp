#include "core/SaveData.h"

#include <algorithm>

#include "core/Lumo_SaveSystem.h"

namespace {
// The balance operations need a record; one made here is the defaults, as a fresh start has.
SaveData& Shared() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}
}  // namespace

void SaveData::AddCoins(int coinsAmount) {
    Shared().Coins += coinsAmount;
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::RemoveCoins(int coinsAmount) {
    Shared().Coins -= coinsAmount;
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::AddGems(int gemsAmount) {
    Shared().Gems += gemsAmount;
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::RemoveGems(int gemsAmount) {
    Shared().Gems -= gemsAmount;
    Lumo_SaveSystem::SaveProgress();
}

int SaveData::GetHighestModeIndex() const {
    int highest = 0;
    int n = std::min<int>(TotalModes, static_cast<int>(rerizorGameModes.size()));
    for (int i = 0; i < n; ++i)
        if (rerizorGameModes[i].isModeUnlocked) highest = i;
    return highest;
}
