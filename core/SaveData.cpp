#include "core/SaveData.h"

#include <algorithm>
#include <climits>

#include "core/Lumo_SaveSystem.h"

namespace {
// The balance operations need a record; one made here is the defaults, as a fresh start has.
// No bounds below zero, as callers check first; only the int range itself is kept, so a huge
// hand-edited balance cannot overflow.
int Plus(int a, int b) {
    int out;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT_MAX : INT_MIN;
    return out;
}
int Minus(int a, int b) {
    int out;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT_MAX : INT_MIN;
    return out;
}

SaveData& Shared() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}
}  // namespace

void SaveData::AddCoins(int coinsAmount) {
    Shared().Coins = Plus(Shared().Coins, coinsAmount);
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::RemoveCoins(int coinsAmount) {
    Shared().Coins = Minus(Shared().Coins, coinsAmount);
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::AddGems(int gemsAmount) {
    Shared().Gems = Plus(Shared().Gems, gemsAmount);
    Lumo_SaveSystem::SaveProgress();
}

void SaveData::RemoveGems(int gemsAmount) {
    Shared().Gems = Minus(Shared().Gems, gemsAmount);
    Lumo_SaveSystem::SaveProgress();
}

int SaveData::GetHighestModeIndex() const {
    int highest = 0;
    int n = std::min<int>(TotalModes, static_cast<int>(rerizorGameModes.size()));
    for (int i = 0; i < n; ++i)
        if (rerizorGameModes[i].isModeUnlocked) highest = i;
    return highest;
}
