#pragma once
// One selectable player as authored in a scene: shared by the player selection screens and the
// level controller's `Players` list (which uses only `PlayerObject`).

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace VornikInteractive::Lumo::Controllers {

struct PlayerAttributes {
    std::string PlayerName;
    Rz::Ref<Rz::GameObject> PlayerObject;
    std::string PlayerInfo;
    std::vector<int> Attributes;
    std::vector<int> Upgrades;
    std::vector<bool> UpgradedAttribute;
    Generic::ItemPurchaseTypes PurchaseType = Generic::ItemPurchaseTypes::None;
    int VirtualItemPrice = 0;
    int LevelRequired = 0;

    const std::string& GetPlayerName() const { return PlayerName; }
    bool LevelBasedUnlock() const { return PurchaseType == Generic::ItemPurchaseTypes::LevelBased; }
    bool VirtualItemBasedUnlock() const {
        return PurchaseType == Generic::ItemPurchaseTypes::VirtualItem;
    }

    template <class V>
    void Fields(V& v) {
        v("PlayerName", PlayerName);
        v("PlayerObject", PlayerObject);
        v("PlayerInfo", PlayerInfo);
        v("Attributes", Attributes);
        v("Upgrades", Upgrades);
        v("UpgradedAttribute", UpgradedAttribute);
        v("PurchaseType", PurchaseType);
        v("VirtualItemPrice", VirtualItemPrice);
        v("LevelRequired", LevelRequired);
    }
};

}  // namespace VornikInteractive::Lumo::Controllers
