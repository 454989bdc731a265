/*
 * Runs a selection screen for cars or tornadoes, with playerType deciding which save records are
 * used. Awake subscribes to the game's initialisation event, and the handler then readies the
 * records, paints the upgrades and paints the current player. Arrow buttons move currentPlayer and
 * repaint; buying and upgrading change the shared save record, store it and refresh the display.
 * The play and back buttons share one flag, so a single scene change is started per visit. The
 * upgrades list caches flags by player name and is copied into the save record on each upgrade.
 */
#include "shell/Lumo_PlayerSelection.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/NativeServices.h"
#include "platform/ui/Button.h"
#include "project/AdsManager.h"
#include "project/EventsManager.h"
#include "project/LumoSettings.h"
#include "shell/FadeSystem.h"
#include "shell/Lumo_SFXController.h"
#include "shell/Lumo_StoreManager.h"
#include "shell/ScreenHelpers.h"
#include "shell/ShellSaveLists.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::ItemPurchaseTypes;
using VornikInteractive::Lumo::Generic::SoundType;
using VornikInteractive::Lumo::Generic::ToString;

namespace {
// Does nothing for an empty reference or an object without a Button, so callers can pass optional
// widgets straight from the UI struct.
void SetPressable(const Rz::Ref<Rz::GameObject>& ref, bool pressable) {
    if (auto* go = ref.Get())
        if (auto* b = go->GetComponent<Rz::Button>()) b->interactable = pressable;
}
// A missing object or missing Button counts as not pressable.
bool Pressable(const Rz::Ref<Rz::GameObject>& ref) {
    auto* go = ref.Get();
    auto* b = go ? go->GetComponent<Rz::Button>() : nullptr;
    return b && b->interactable;
}
int ModeNumber() {
    return static_cast<int>(GameManager::Instance().CurrentGameMode);
}
}  // namespace

// These strings are the names the methods can be reached by. DeactivateObject is asked for by its
// string in UpdgradeAttribute, so renaming it means changing both places.
void Lumo_PlayerSelection::Methods(Rz::MethodTable<Lumo_PlayerSelection>& m) {
    using C = Lumo_PlayerSelection;
    m("SelectNext", &C::SelectNext);
    m("SelectPrevious", &C::SelectPrevious);
    m("NextButton", &C::NextButton);
    m("BackButton", &C::BackButton);
    m("UpdgradeAttribute", &C::UpdgradeAttribute);
    m("StoreOpen", &C::StoreOpen);
    m("PurchasePlayerVirtual", &C::PurchasePlayerVirtual);
    m("ButtonPressed", &C::ButtonPressed);
    m("UpgradeSound", &C::UpgradeSound);
    m("DeactivateObject", &C::DeactivateObject);
}

// Turns a position in Players into a position in the save's PlayersData. Cars map straight across,
// tornadoes are shifted by the offset so both kinds share one list. The result isn't range
// checked: callers either compare it with the list size or call EnsurePlayerRecord first.
int Lumo_PlayerSelection::RecordIndex(int i) const {
    return playerType == PlayerType::Rerizor ? i + ShellSaveLists::kTornadoRecordOffset : i;
}

void Lumo_PlayerSelection::Awake() {
    GameManager& gm = GameManager::Instance();
    // The token and flag are set before InitializeGame, so that if the event fires during that
    // call the handler is already in place and can remove itself with a valid token.
    initToken_ = gm.OnGameInitialized.Add([this] { InitializeController(); });
    subscribed_ = true;
    gm.InitializeGame();
    AdsManager::ShowAds(VornikGames::Shared::PlacementNames::PlayerSelection);
}

void Lumo_PlayerSelection::OnDestroy() {
    // Still subscribed here means the event never reached this screen; removing the handler keeps
    // a later event from calling into a destroyed object through the captured this.
    if (subscribed_) GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
}

void Lumo_PlayerSelection::InitializeController() {
    // Unsubscribing first makes this a one-time setup, and clearing the flag tells OnDestroy there
    // is nothing left to remove.
    GameManager::Instance().OnGameInitialized.Remove(initToken_);
    subscribed_ = false;
    CurrentScene =
        playerType == PlayerType::Rerizor ? Scenes::RerizorSelection : Scenes::PlayerSelection;
    // LoadUpgrades branches on this flag, so it has to be set before that call below.
    isRerizorUpgrades = playerType == PlayerType::Rerizor;
    isCarUpgrdes = playerType == PlayerType::Car;
    InitializeScene();
    InitializePlayers();
    LoadUpgrades();
    GetPlayerInfo();
}

void Lumo_PlayerSelection::InitializeScene() {
    HudWidgets::SetActive(NotEnoughCoins.Get(), false);
    UpdateCoinsAmount();
}

void Lumo_PlayerSelection::InitializePlayers() {
    // Without a save, or with no players listed, there is no last index to ensure, so nothing is
    // stored.
    SaveData* save = SaveData::Instance.get();
    if (!save || Players.empty()) return;
    // Every player this screen shows has its record, at its own position (the tornado records
    // follow the vehicle ones), whatever the settings' total says.
    ShellSaveLists::EnsurePlayerRecord(*save, RecordIndex(static_cast<int>(Players.size()) - 1));
    Lumo_SaveSystem::SaveProgress();
}

void Lumo_PlayerSelection::Start() {
    // Set in the record in memory; no save is requested at this point.
    if (SaveData* save = SaveData::Instance.get()) save->FirstModePlayed = true;
    ScreenHelpers::PlayMenuMusic();
    // The event name follows the scene's build index, not playerType. In mode 2, build index 4
    // gives "mode_2_vehicle_selection" and any other index gives "mode_2_rerizor_selection", so
    // reordering the scenes changes what is reported.
    const bool vehicles = Rz::SceneManager::GetActiveScene().buildIndex == 4;
    EventsManager::GenericDesignEvent("mode_" + std::to_string(ModeNumber()) +
                                      (vehicles ? "_vehicle_selection" : "_rerizor_selection"));
}

void Lumo_PlayerSelection::LoadUpgrades() {
    if (isRerizorUpgrades)
        InitializeRerizorPlayerUpgrades();
    else
        InitializeCarUpgrades();
}

// Repaints everything that depends on currentPlayer: model, name, attribute bars, lock state and
// arrows. It is called again after each selection change or purchase attempt, so each widget it
// touches must be set from current state, not toggled.
void Lumo_PlayerSelection::GetPlayerInfo() {
    if (Players.empty()) return;
    // Pulls an out-of-range index back into the list before it is used: with 4 players, 7 becomes
    // 3 and -2 becomes 0.
    currentPlayer = std::clamp(currentPlayer, 0, static_cast<int>(Players.size()) - 1);
    PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    auto& ui = SelectionUI;
    if (EnablePlayerInfo) HudWidgets::SetActive(ui.PlayerInfoObject.Get(), true);
    for (size_t i = 0; i < Players.size(); ++i)
        HudWidgets::SetActive(Players[i].PlayerObject.Get(), static_cast<int>(i) == currentPlayer);
    HudWidgets::SetText(ui.PlayerName.Get(), p.PlayerName);
    // Bars and attributes are paired by position, so differing counts are logged and the bars left
    // untouched. Attributes are percentages: 75 fills a bar to 0.75.
    if (ui.AtrributeFillBars.size() == p.Attributes.size()) {
        for (size_t k = 0; k < p.Attributes.size(); ++k)
            HudWidgets::SetFill(ui.AtrributeFillBars[k].Get(), p.Attributes[k] / 100.f);
    } else {
        Rz::Log::Error("Quanitity of UI attribute fillbars and Player # " +
                       std::to_string(currentPlayer + 1) + " atrributes do not match !");
    }
    // Hidden first, so it comes back only for a locked player sold for coins.
    HudWidgets::SetActive(ui.PurchaseButton_Virtual.Get(), false);
    if (LumoSettings::GetLockPlayers()) {
        if (IsPlayerUnlocked()) {
            // Overrides the activation near the top of this method: with locking on, the info
            // panel stays visible only for players that are still locked.
            HudWidgets::SetActive(ui.PlayerInfoObject.Get(), false);
            SetPressable(ui.PlayLevel, true);
            HudWidgets::SetActive(priceText.Get(), false);
            HudWidgets::SetActive(priceBG.Get(), false);
        } else {
            HudWidgets::SetActive(ui.PlayerInfoObject.Get(), true);
            HudWidgets::SetText(ui.PlayerInfoText.Get(), p.PlayerInfo);
            if (p.PurchaseType == ItemPurchaseTypes::VirtualItem) {
                HudWidgets::SetActive(priceText.Get(), true);
                HudWidgets::SetActive(priceBG.Get(), true);
                // The click action is set again on each repaint; PurchasePlayerVirtual reads
                // currentPlayer when clicked, so it buys whoever is on show at that time.
                HudWidgets::SetOnlyClickAction(ui.PurchaseButton_Virtual.Get(),
                                               [this] { PurchasePlayerVirtual(); });
                HudWidgets::SetActive(ui.PurchaseButton_Virtual.Get(), true);
                HudWidgets::SetText(ui.PurchaseAmount_Virtual.Get(),
                                    std::to_string(p.VirtualItemPrice));
                HudWidgets::SetText(priceText.Get(), std::to_string(p.VirtualItemPrice));
            }
            SetPressable(ui.PlayLevel, false);
        }
    }
    SetSelectionButtonsState();
}

// Needs a non-empty Players list and a valid currentPlayer, as it indexes without checking. Coin
// players are unlocked by their record's flag, with a missing save or record meaning locked. Level
// players unlock on reaching LevelRequired exactly or passing it. Other purchase types are open
// from the start.
bool Lumo_PlayerSelection::IsPlayerUnlocked() const {
    const PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    const SaveData* save = SaveData::Instance.get();
    switch (p.PurchaseType) {
        case ItemPurchaseTypes::VirtualItem: {
            const int r = RecordIndex(currentPlayer);
            return save && r < static_cast<int>(save->PlayersData.size()) &&
                   save->PlayersData[static_cast<size_t>(r)].isUnlocked;
        }
        case ItemPurchaseTypes::LevelBased:
            return save && save->Level >= p.LevelRequired;
        default:
            return true;
    }
}

void Lumo_PlayerSelection::SetSelectionButtonsState() {
    // Selection doesn't wrap around, so the matching arrow is disabled at each end; with a single
    // player both are.
    SetPressable(SelectionUI.PreviousPlayer, currentPlayer != 0);
    SetPressable(SelectionUI.NextPlayer, currentPlayer != static_cast<int>(Players.size()) - 1);
}

void Lumo_PlayerSelection::SelectNext() {
    ButtonPressed();
    // On the last player the index stays put, yet the screen is still repainted.
    if (currentPlayer + 1 < static_cast<int>(Players.size())) ++currentPlayer;
    GetPlayerInfo();
    LoadUpgrades();
    Rz::Log::Info("current player index " + std::to_string(currentPlayer));
}

void Lumo_PlayerSelection::SelectPrevious() {
    ButtonPressed();
    if (currentPlayer > 0) --currentPlayer;
    GetPlayerInfo();
    LoadUpgrades();
    Rz::Log::Info("current player index " + std::to_string(currentPlayer));
}

void Lumo_PlayerSelection::PurchasePlayerVirtual() {
    SaveData* save = SaveData::Instance.get();
    if (!save || Players.empty()) return;
    const PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    // A balance equal to the price is enough: 500 coins against a price of 500 buys the player and
    // leaves 0.
    if (save->Coins < p.VirtualItemPrice) {
        Rz::Native::ShowAlert(
            "Purchase Failed",
            "You need " + std::to_string(p.VirtualItemPrice) + " coins to buy this item.", {},
            {"Ok", {}});
    } else {
        save->Coins -= p.VirtualItemPrice;
        const int r = RecordIndex(currentPlayer);
        // Makes sure position r exists before it is written two lines down.
        ShellSaveLists::EnsurePlayerRecord(*save, r);
        save->PlayersData[static_cast<size_t>(r)].isUnlocked = true;
        ScreenHelpers::PlaySound(SoundType::VirtualItemPurchased);
        Rz::Native::ShowAlert("Player Unlocked", "You have unlocked " + p.PlayerName + ".", {},
                              {"Ok", {}});
    }
    Lumo_SaveSystem::SaveProgress();
    UpdateCoinsAmount();
    // Checks the lock again, so after a successful purchase the buy button and price disappear and
    // play becomes pressable.
    GetPlayerInfo();
}

void Lumo_PlayerSelection::ResetUpgradeBarsAndButtons() {
    // The bars and buttons are shared by all players, so the previous player's state must be wiped
    // before the new one's is painted.
    for (auto& bar : SelectionUI.UpgradedFillBars)
        HudWidgets::SetFill(bar.Get(), 0.f);
    for (auto& b : SelectionUI.UpgradeButton)
        SetPressable(b, true);
}

void Lumo_PlayerSelection::DisableUpgradeButtons() {
    for (auto& b : SelectionUI.UpgradeButton)
        SetPressable(b, false);
}

// An index outside the button list gives false instead of reading past its end.
bool Lumo_PlayerSelection::IsUpgradeButtonPressable(int k) const {
    return k >= 0 && k < static_cast<int>(SelectionUI.UpgradeButton.size()) &&
           Pressable(SelectionUI.UpgradeButton[static_cast<size_t>(k)]);
}

void Lumo_PlayerSelection::InitializeCarUpgrades() {
    ResetUpgradeBarsAndButtons();
    const SaveData* save = SaveData::Instance.get();
    if (!save || Players.empty()) return;
    PlayerAttributes& current = Players[static_cast<size_t>(currentPlayer)];
    int found = -1;
    // Looks for the saved record by player name, not by position. The search stops where the saved
    // list ends, and if several records carry the name, the last one wins.
    for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
        const int r = RecordIndex(i);
        if (r >= static_cast<int>(save->PlayersData.size())) break;
        if (save->PlayersData[static_cast<size_t>(r)].playerName == current.PlayerName) {
            Rz::Log::Info("Player found " + current.PlayerName);
            found = i;
        }
    }
    // A player without an upgrade record yet keeps its buttons pressable: the first upgrade
    // makes the record (UpdateCarAttribute).
    if (found < 0) return;
    const PlayerData& record = save->PlayersData[static_cast<size_t>(RecordIndex(found))];
    PlayerAttributes& p = Players[static_cast<size_t>(found)];
    for (size_t k = 0; k < record.UpgradedAttributes.size(); ++k) {
        // Only bought upgrades are painted. For a set flag with upgrade value 80, the bar goes to
        // 0.8 and its button is disabled, so it can't be bought twice. A flag with no matching
        // value fills to 0.
        if (!record.UpgradedAttributes[k]) continue;
        const int value = k < p.Upgrades.size() ? p.Upgrades[k] : 0;
        Rz::Log::Info("Bar filled " + std::to_string(k) + " Bar Value " + std::to_string(value));
        if (p.UpgradedAttribute.size() <= k) p.UpgradedAttribute.resize(k + 1, false);
        p.UpgradedAttribute[k] = true;
        if (k < SelectionUI.UpgradedFillBars.size())
            HudWidgets::SetFill(SelectionUI.UpgradedFillBars[k].Get(), value / 100.f);
        if (k < SelectionUI.UpgradeButton.size()) SetPressable(SelectionUI.UpgradeButton[k], false);
    }
}

void Lumo_PlayerSelection::InitializeRerizorPlayerUpgrades() {
    // The same search: RecordIndex places the tornado records after the vehicle ones.
    InitializeCarUpgrades();
}

void Lumo_PlayerSelection::UpdgradeAttribute(int AttributeIndex) {
    UpgradeSound();
    SaveData* save = SaveData::Instance.get();
    if (!save || Players.empty()) return;
    // Too few coins: the popup appears slightly enlarged for one second, then DeactivateObject
    // hides it and restores its scale. Nothing is charged or saved.
    if (save->Coins < kUpgradePrice) {
        if (Rz::GameObject* popup = NotEnoughCoins.Get()) {
            popup->SetActive(true);
            popup->GetTransform().SetLocalScale({1.1f, 1.1f, 1.f});
            Invoke("DeactivateObject", 1.f);
        }
        return;
    }
    PlayerAttributes& p = Players[static_cast<size_t>(currentPlayer)];
    const size_t k = static_cast<size_t>(std::max(AttributeIndex, 0));
    save->Coins -= kUpgradePrice;
    // The bar runs from the base attribute to the upgraded value: with 60 and 80 it grows from 0.6
    // to 0.8 over 0.3 seconds. A missing entry counts as 0.
    const float from = k < p.Attributes.size() ? p.Attributes[k] / 100.f : 0.f;
    const float to = k < p.Upgrades.size() ? p.Upgrades[k] / 100.f : 0.f;
    if (k < SelectionUI.UpgradedFillBars.size())
        StartCoroutine(AnimateImageFill(SelectionUI.UpgradedFillBars[k].Get(), from, to, 0.3f));
    if (p.UpgradedAttribute.size() <= k) p.UpgradedAttribute.resize(k + 1, false);
    p.UpgradedAttribute[k] = true;
    // Writes the flag into the save record, which is what lets InitializeCarUpgrades show the
    // upgrade on a later visit.
    UpdateCarAttribute(p.PlayerName, AttributeIndex, true);
    if (k < SelectionUI.UpgradeButton.size()) SetPressable(SelectionUI.UpgradeButton[k], false);
    Lumo_SaveSystem::SaveProgress();
    UpdateCoinsAmount();
}

Rz::Routine Lumo_PlayerSelection::AnimateImageFill(Rz::GameObject* image, float startFill,
                                                   float endFill, float duration) {
    // Held as a reference and looked up again at each step, because the coroutine spans several
    // frames and the object may be gone by then.
    Rz::Ref<Rz::GameObject> target(image);
    HudWidgets::SetFill(target.Get(), startFill);
    float elapsed = 0.f;
    // Progress is clamped to 1, so a long frame can't overshoot. Going from 0.6 to 0.8, half the
    // duration gives 0.7. A zero duration skips the loop, and so the division, and jumps to the
    // end value.
    while (elapsed < duration) {
        co_await Rz::Wait::NextFrame();
        elapsed += Rz::Time::DeltaTime();
        HudWidgets::SetFill(target.Get(), startFill + std::clamp(elapsed / duration, 0.f, 1.f) *
                                                          (endFill - startFill));
    }
    HudWidgets::SetFill(target.Get(), endFill);
}

// Merges one upgrade into the cached flags for this name, then copies them to the record. Passing
// false for upgraded leaves the flag as it was; it doesn't clear it.
void Lumo_PlayerSelection::UpdateCarAttribute(const std::string& carName, int attributeIndex,
                                              bool upgraded) {
    SaveData* save = SaveData::Instance.get();
    if (!save || attributeIndex < 0) return;
    const int r = RecordIndex(currentPlayer);
    // Must come before the reference below is taken, since growing the list could leave that
    // reference dangling.
    ShellSaveLists::EnsurePlayerRecord(*save, r);
    PlayerData& record = save->PlayersData[static_cast<size_t>(r)];
    auto cached = std::find_if(upgrades.begin(), upgrades.end(),
                               [&](const UpgradedData& u) { return u.name == carName; });
    if (cached == upgrades.end()) {
        // The first upgrade of a name in this visit starts from the saved flags, so earlier
        // upgrades survive the copy back. An empty record starts with five false flags.
        UpgradedData entry{carName, record.UpgradedAttributes};
        if (entry.UpgradedAttributes.empty()) entry.UpgradedAttributes.assign(5, false);
        upgrades.push_back(std::move(entry));
        // Adding to the vector may have invalidated the iterator from the search, so it is taken
        // afresh.
        cached = std::prev(upgrades.end());
    }
    auto& flags = cached->UpgradedAttributes;
    // Grows the list to fit the index: index 6 with five flags gives seven, the new ones false.
    if (static_cast<int>(flags.size()) <= attributeIndex)
        flags.resize(static_cast<size_t>(attributeIndex) + 1, false);
    if (upgraded) flags[static_cast<size_t>(attributeIndex)] = true;
    // The record holds the same flags as this visit's cache.
    record.playerName = carName;
    record.UpgradedAttributes = flags;
    Lumo_SaveSystem::SaveProgress();
}

void Lumo_PlayerSelection::UpdateCoinsAmount() {
    const SaveData* save = SaveData::Instance.get();
    // Shows 0 when there is no save record.
    HudWidgets::SetText(SelectionUI.CoinsAmount.Get(), std::to_string(save ? save->Coins : 0));
}

void Lumo_PlayerSelection::NextButton() {
    // Ignores further presses once a scene change has begun, from this button or the back button.
    if (StartLoadNextScene) return;
    GameManager& gm = GameManager::Instance();
    // Both kinds share one number range for the game manager: position 2 becomes 3 for a car and 8
    // for a tornado.
    gm.CurrentPlayer = currentPlayer + (playerType == PlayerType::Rerizor ? 6 : 1);
    ButtonPressed();
    StartLoadNextScene = true;
    gm.SessionStartScene = CurrentScene;
    if (EnableLoadingScreen) {
        // When the loading screen is used, the real destination is left in the game manager before
        // that scene is opened.
        gm.NextSceneToLoad = NextScene;
        ScreenHelpers::LoadThroughFade(ToString(Scenes::LoadingScreen));
    } else {
        ScreenHelpers::LoadThroughFade(ToString(NextScene));
    }
    const bool vehicles = Rz::SceneManager::GetActiveScene().buildIndex == 4;
    EventsManager::GenericDesignEvent(
        "mode_" + std::to_string(ModeNumber()) +
        (vehicles ? "_vehicle_selection_nextbtn" : "_rerizor_selection_nextbtn"));
}

void Lumo_PlayerSelection::BackButton() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    StartLoadNextScene = true;
    LoadPreviousScene();
}

void Lumo_PlayerSelection::LoadPreviousScene() {
    // Level mode returns to the configured PreviousScene; the other modes go back to the main
    // menu.
    if (GameManager::Instance().CurrentGameMode == GameMode::LevelMode)
        ScreenHelpers::LoadThroughFade(ToString(PreviousScene));
    else
        ScreenHelpers::LoadThroughFade(ToString(Scenes::MainMenu));
}

void Lumo_PlayerSelection::StoreOpen() {
    if (auto* store = Lumo_StoreManager::Instance()) store->OpenStore(false);
}

void Lumo_PlayerSelection::ButtonPressed() {
    ScreenHelpers::PlaySound(SoundType::ButtonPressed);
}

void Lumo_PlayerSelection::UpgradeSound() {
    ScreenHelpers::PlaySound(SoundType::Upgrades);
}

void Lumo_PlayerSelection::DeactivateObject() {
    if (Rz::GameObject* popup = NotEnoughCoins.Get()) {
        // Undoes both changes made when the popup was shown, so it is back at normal scale the
        // next time.
        popup->SetActive(false);
        popup->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
    }
}
