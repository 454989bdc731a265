/*
 * Writes the level score into the player's row when enabled, then keeps re-placing that row from a
 * coroutine. Scores are read back out of the label texts, so both sides go through ExtractInt.
 */
#include "gameplay/PlacementManager.h"

#include <cerrno>
#include <cstdlib>
#include <regex>

#include "gameplay/GameplayPorts.h"

// Only the first number counts: "Rank 3: 250" gives 3.
int PlacementManager::ExtractInt(const std::string& input) {
    static const std::regex number("-?\\d+");
    std::smatch m;
    if (!std::regex_search(input, m, number)) return 0;
    const std::string digits = m.str();
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number read as 0.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(digits.c_str(), &end, 10);
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int>(v);
}

void PlacementManager::OnEnable() {
    if (auto* row = player.Get()) {
        GameplayPorts::Get().SetText(*row, " Player                         " +
                                               std::to_string(GameplayPorts::Get().LevelScore()));
    }
    StartCoroutine(Placement());
}

void PlacementManager::PlacePlayer(int playerScore) {
    auto* row = player.Get();
    if (!row) return;
    for (size_t i = 0; i < opponentScores.size(); ++i) {
        auto* opponent = opponentScores[i].Get();
        if (!opponent) continue;
        // A tie does not pass: against 300, 200 and 100, a score of 200 gets index 2. If nobody
        // scores lower, the row is not moved.
        if (ExtractInt(GameplayPorts::Get().GetText(*opponent)) < playerScore) {
            row->GetTransform().SetSiblingIndex(static_cast<int>(i));
            return;
        }
    }
}

Rz::Routine PlacementManager::Placement() {
    auto* row = player.Get();
    // Read once per run, so later changes to the row's text do not alter the placing.
    int score = row ? ExtractInt(GameplayPorts::Get().GetText(*row)) : 0;
    for (;;) {
        PlacePlayer(score);
        co_await Rz::Wait::SecondsRealtime(0.1f);
    }
}
