#pragma once
// The two player-selection screens: vehicles (scene PlayerSelection) and tornadoes (scene
// RerizorSelection). It pages through the scene's players with their attribute bars, unlocks a
// locked player for coins, upgrades each attribute once for a fixed price, and continues into
// the gameplay with the chosen player number. Unlocks and upgrades live in the save record's
// PlayersData: vehicle i uses record i, tornado i record i + 5.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/PlayerAttributes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace VornikInteractive::Lumo::Controllers {
struct Selection_UI {
    Rz::Ref<Rz::GameObject> PlayerName, PlayerInfoText, PlayerInfoObject, CoinsAmount,
        PurchaseButton_Virtual, PurchaseAmount_Virtual;
    std::vector<Rz::Ref<Rz::GameObject>> AtrributeFillBars, UpgradeButton, UpgradedFillBars;
    Rz::Ref<Rz::GameObject> PlayLevel, NextPlayer, PreviousPlayer;

    template <class V>
    void Fields(V& v) {
        v("PlayerName", PlayerName);
        v("PlayerInfoText", PlayerInfoText);
        v("PlayerInfoObject", PlayerInfoObject);
        v("CoinsAmount", CoinsAmount);
        v("PurchaseButton_Virtual", PurchaseButton_Virtual);
        v("PurchaseAmount_Virtual", PurchaseAmount_Virtual);
        v("AtrributeFillBars", AtrributeFillBars);
        v("UpgradeButton", UpgradeButton);
        v("UpgradedFillBars", UpgradedFillBars);
        v("PlayLevel", PlayLevel);
        v("NextPlayer", NextPlayer);
        v("PreviousPlayer", PreviousPlayer);
    }
};
}  // namespace VornikInteractive::Lumo::Controllers

struct UpgradedData {
    std::string name;
    std::vector<bool> UpgradedAttributes;
};

class Lumo_PlayerSelection : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_PlayerSelection)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;
    using PlayerAttributes = VornikInteractive::Lumo::Controllers::PlayerAttributes;

    static constexpr int kUpgradePrice = 30;

    PlayerType playerType = PlayerType::Car;
    Scenes PreviousScene = Scenes::LevelSelection;
    Scenes NextScene = Scenes::Prototype;
    bool EnableLoadingScreen = true;
    bool EnablePlayerInfo = false;
    std::vector<PlayerAttributes> Players;
    VornikInteractive::Lumo::Controllers::Selection_UI SelectionUI;
    Rz::Ref<Rz::GameObject> priceText, priceBG;
    Rz::Ref<Rz::GameObject> NotEnoughCoins;
    int currentPlayer = 0;
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::PlayerSelection;
    bool isCarUpgrdes = false, isRerizorUpgrades = false;
    std::vector<UpgradedData> upgrades;

    template <class V>
    void Fields(V& v) {
        v("playerType", playerType);
        v("PreviousScene", PreviousScene);
        v("NextScene", NextScene);
        v("EnableLoadingScreen", EnableLoadingScreen);
        v("EnablePlayerInfo", EnablePlayerInfo);
        v("Players", Players);
        v("SelectionUI", SelectionUI);
        v("priceText", priceText);
        v("priceBG", priceBG);
        v("NotEnoughCoins", NotEnoughCoins);
    }
    static void Methods(Rz::MethodTable<Lumo_PlayerSelection>& m);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SelectNext();
    void SelectPrevious();
    void NextButton();
    void BackButton();
    void UpdgradeAttribute(int AttributeIndex);
    void StoreOpen();
    void PurchasePlayerVirtual();
    void ButtonPressed();
    void UpgradeSound();
    void DeactivateObject();

    void InitializeController();
    void InitializeScene();
    void InitializePlayers();
    void InitializeCarUpgrades();
    void InitializeRerizorPlayerUpgrades();
    void GetPlayerInfo();
    void ResetUpgradeBarsAndButtons();
    void DisableUpgradeButtons();
    void UpdateCoinsAmount();
    bool IsPlayerUnlocked() const;
    void SetSelectionButtonsState();
    void LoadPreviousScene();
    Rz::Routine AnimateImageFill(Rz::GameObject* image, float startFill, float endFill,
                                 float duration);
    void UpdateCarAttribute(const std::string& carName, int attributeIndex, bool upgraded);

    // The save record index of player `i` of this scene.
    int RecordIndex(int i) const;
    // Whether upgrade button k can be pressed now.
    bool IsUpgradeButtonPressable(int k) const;

  private:
    void LoadUpgrades();
    int initToken_ = 0;
    bool subscribed_ = false;
};
