#pragma once
// The level records authored on the level controller: what each numbered level and each mode
// level contains (its root object, briefing, players and their places, items, objectives, clock
// and reward table), the game-over reasons, and the heads-up display references.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/Transform.h"

namespace VornikInteractive::Lumo::Controllers {

// Which player starts and where. `PlayerIndex` counts entries of the controller's `Players`
// from 0.
struct PlayerSpawn {
    int PlayerIndex = 0;
    Rz::Ref<Rz::Transform> SpawnPoint;

    template <class V>
    void Fields(V& v) {
        v("PlayerIndex", PlayerIndex);
        v("SpawnPoint", SpawnPoint);
    }
};

// A scene object moved to a given place when the level is set up.
struct ItemSpawner {
    Rz::Ref<Rz::GameObject> Item;
    Rz::Ref<Rz::Transform> SpawnPoint;

    template <class V>
    void Fields(V& v) {
        v("Item", Item);
        v("SpawnPoint", SpawnPoint);
    }
};

struct ObjectivesInfo {
    std::string Instruction;
    Rz::Ref<Rz::GameObject> ObjectiveMarker;
    Rz::UiEvent<> OnObjectiveComplete;

    // True when the objective has no marker in the world.
    bool ShowMarkerInfo() const { return !ObjectiveMarker; }

    template <class V>
    void Fields(V& v) {
        v("Instruction", Instruction);
        v("ObjectiveMarker", ObjectiveMarker);
        v("OnObjectiveComplete", OnObjectiveComplete);
    }
};

// A reward bracket: `MinMaxTime` bounds the percentage of level time left.
struct RewardInfo {
    Rz::Vec2 MinMaxTime{0, 0};
    int RewardAmount = 0;

    template <class V>
    void Fields(V& v) {
        v("MinMaxTime", MinMaxTime);
        v("RewardAmount", RewardAmount);
    }
};

struct RewardData {
    Generic::CurrencyTypes RewardType = Generic::CurrencyTypes::Coins;
    std::vector<RewardInfo> RewardConditions;

    template <class V>
    void Fields(V& v) {
        v("RewardType", RewardType);
        v("RewardConditions", RewardConditions);
    }
};

// Shown on the reason panel after a loss. `Icon` names the sprite of the reason image.
struct GameOverReason {
    std::string Icon;
    std::string Reason;

    template <class V>
    void Fields(V& v) {
        v("Icon", Icon);
        v("Reason", Reason);
    }
};

struct LevelData {
    std::string LevelName;
    Rz::Ref<Rz::GameObject> LevelObject;
    std::string LevelBrief;
    PlayerSpawn PrimaryPlayer;
    bool EnableSecondaryPlayers = false;
    std::vector<PlayerSpawn> SecondaryPlayers;
    std::vector<ItemSpawner> Items;
    std::vector<ObjectivesInfo> Objectives;
    bool EnableTimer = false;
    int Minutes = 0;
    int Seconds = 0;
    bool EnableRewards = false;
    std::vector<RewardData> LevelRewards;

    const std::string& GetLevelName() const { return LevelName; }
    bool IsSecondaryPlayersEnabled() const { return EnableSecondaryPlayers; }
    bool IsTimerEnabled() const { return EnableTimer; }
    bool IsRewardsEnabled() const { return EnableRewards; }

    template <class V>
    void Fields(V& v) {
        v("LevelName", LevelName);
        v("LevelObject", LevelObject);
        v("LevelBrief", LevelBrief);
        v("PrimaryPlayer", PrimaryPlayer);
        v("EnableSecondaryPlayers", EnableSecondaryPlayers);
        v("SecondaryPlayers", SecondaryPlayers);
        v("Items", Items);
        v("Objectives", Objectives);
        v("EnableTimer", EnableTimer);
        v("Minutes", Minutes);
        v("Seconds", Seconds);
        v("EnableRewards", EnableRewards);
        v("LevelRewards", LevelRewards);
    }
};

// The heads-up display and the result panels. Every entry is the scene object that carries the
// panel, label, image or button.
struct GamePlayUI {
    Rz::Ref<Rz::GameObject> PauseScreen, LevelBrief, LevelComplete, LevelFailed, GameComplete,
        RewardsPanel;
    std::vector<Rz::Ref<Rz::GameObject>> RewardsText;
    Rz::Ref<Rz::GameObject> ReasonPanel, ReasonIcon, ReasonText;
    Rz::Ref<Rz::GameObject> GameTimer, TimerText, BriefingText, ObjectiveText;
    Rz::Ref<Rz::GameObject> rewardLevelButton, rewardGCButton;
    Rz::Ref<Rz::GameObject> leaderBoard, RevivePanel, NitroBg;

    template <class V>
    void Fields(V& v) {
        v("PauseScreen", PauseScreen);
        v("LevelBrief", LevelBrief);
        v("LevelComplete", LevelComplete);
        v("LevelFailed", LevelFailed);
        v("GameComplete", GameComplete);
        v("RewardsPanel", RewardsPanel);
        v("RewardsText", RewardsText);
        v("ReasonPanel", ReasonPanel);
        v("ReasonIcon", ReasonIcon);
        v("ReasonText", ReasonText);
        v("GameTimer", GameTimer);
        v("TimerText", TimerText);
        v("BriefingText", BriefingText);
        v("ObjectiveText", ObjectiveText);
        v("rewardLevelButton", rewardLevelButton);
        v("rewardGCButton", rewardGCButton);
        v("leaderBoard", leaderBoard);
        v("RevivePanel", RevivePanel);
        v("NitroBg", NitroBg);
    }
};

}  // namespace VornikInteractive::Lumo::Controllers
