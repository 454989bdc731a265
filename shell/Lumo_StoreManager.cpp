/*
 * Runs the item store, from listing the items to paying for one. The first opening clones the
 * button template once per item and ties each clone's tap to its index. A tap checks the balance
 * and raises a native alert; confirming it puts the index back into tempID and calls
 * PurchaseVirtualItem, which checks the balance again, takes the price, gives the reward and
 * refreshes the labels. Balances live in SaveData, while tempID carries the chosen item between
 * these steps and is -1 when none is chosen.
 */
#include "shell/Lumo_StoreManager.h"

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/NativeServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "project/LumoSettings.h"
#include "shell/Lumo_SFXController.h"
#include "shell/ScreenHelpers.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::SoundType;

namespace {
Rz::Ref<Lumo_StoreManager>& TheInstance() {
    static Rz::Ref<Lumo_StoreManager> instance;
    return instance;
}
}  // namespace

const char* CurrencyName(CurrencyTypes currency) {
    switch (currency) {
        case CurrencyTypes::Coins:
            return "Coins";
        case CurrencyTypes::Gems:
            return "Gems";
        default:
            return "Other";
    }
}

// Keeps its own copy of the item, then fills the labels from it. The price label shows the bare
// amount; the currency is named only in the alerts.
void Lumo_StoreButton::Initialize(const VirtualItem& data) {
    virtualData = data;
    HudWidgets::SetText(UIReferences.Name.Get(), data.Name);
    HudWidgets::SetText(UIReferences.discription.Get(), data.Description);
    if (auto* icon = UIReferences.Icon.Get())
        if (auto* img = icon->GetComponent<Rz::Image>()) img->color = data.Icon;
    HudWidgets::SetText(UIReferences.Price.Get(), std::to_string(data.ItemToUse.Amount));
}

void Lumo_StoreManager::Methods(Rz::MethodTable<Lumo_StoreManager>& m) {
    m("OpenStore", &Lumo_StoreManager::OpenStore);
    m("CloseStore", &Lumo_StoreManager::CloseStore);
    m("QueuePurchaseVirtualItem", &Lumo_StoreManager::QueuePurchaseVirtualItem);
    m("PurchaseVirtualItem", &Lumo_StoreManager::PurchaseVirtualItem);
    m("ButtonPressed", &Lumo_StoreManager::ButtonPressed);
}

Lumo_StoreManager* Lumo_StoreManager::Instance() {
    return TheInstance().Get();
}

void Lumo_StoreManager::Awake() {
    // One store survives scene changes. A later scene's copy destroys itself here, before it can
    // replace the service or touch its panel.
    if (Lumo_StoreManager* other = Instance(); other && other != this) {
        Rz::Destroy(GetGameObject());
        return;
    }
    TheInstance() = Rz::Ref<Lumo_StoreManager>(this);
    if (auto* services = Game::GameServices::Current())
        services->ProvideUnowned<Game::IStoreService>(*this);
    HudWidgets::SetActive(StorePanel.Get(), false);
    HudWidgets::SetActive(ButtonTemplate.Get(), false);
    Rz::DontDestroyOnLoad(GetGameObject());
}

void Lumo_StoreManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here, and it must not withdraw the service that
    // the first store provides.
    if (Instance() != this) return;
    if (auto* services = Game::GameServices::Current())
        services->Withdraw<Game::IStoreService>(this);
}

// The panel's active state is the only record of being open, so there is no separate flag to keep
// in step.
bool Lumo_StoreManager::IsOpen() const {
    return HudWidgets::IsActive(StorePanel.Get());
}

void Lumo_StoreManager::BuildButtons() {
    // No item is chosen while the buttons are being made; PurchaseVirtualItem ignores -1.
    tempID = -1;
    UpdateCurrency();
    Rz::GameObject* templ = ButtonTemplate.Get();
    Rz::GameObject* container = VirtualButtonContainer.Get();
    if (!templ || !container) {
        Rz::Log::Error("Lumo_StoreManager: no button template or container");
        // Marked as built even on failure, so later openings show the panel without trying again
        // or logging the error again.
        isInitialized = true;
        return;
    }
    for (size_t i = 0; i < VirtualItems.size(); ++i) {
        Rz::GameObject& go = Rz::Instantiate(*templ, &container->GetTransform());
        // The template was deactivated in Awake, so its clone has to be switched on.
        go.SetActive(true);
        // A row centred in the container; a column on a tall screen.
        auto& rt = Rz::RectTransform::Of(go);
        // Slots are spread evenly around zero. Three items get -1, 0 and 1; with a width of 200
        // and the gap of 24, x becomes -224, 0 and 224. Two items get -0.5 and 0.5. The minus sign
        // for the tall screen puts the first item at the top.
        const float slot = static_cast<float>(i) - (VirtualItems.size() - 1) / 2.f;
        rt.anchoredPosition.x = slot * (rt.sizeDelta.x + 24.f);
        if (rt.portrait)
            rt.portrait->anchoredPosition.y = -slot * (rt.portrait->sizeDelta.y + 24.f);
        auto* button = go.GetComponent<Lumo_StoreButton>();
        if (!button) continue;
        button->Initialize(VirtualItems[i]);
        VirtualButtons.emplace_back(button);
        // The index is captured by value, since the loop variable is gone by the time of a tap. It
        // stays valid only while VirtualItems keeps its order.
        const int id = static_cast<int>(i);
        HudWidgets::SetOnlyClickAction(&go, [this, id] { QueuePurchaseVirtualItem(id); });
    }
    isInitialized = true;
}

void Lumo_StoreManager::OpenStore(bool StopTime) {
    // Buttons are built on the first opening only; a second build would add another set to the
    // container.
    if (!isInitialized) BuildButtons();
    UpdateCurrency();
    HudWidgets::SetActive(StorePanel.Get(), true);
    ButtonPressed();
    // With StopTime false the time scale is left as it is, so the scene behind the panel runs on.
    if (StopTime) Rz::Time::SetTimeScale(LumoSettings::GetPauseTimeScale());
}

void Lumo_StoreManager::CloseStore() {
    UpdateCurrency();
    HudWidgets::SetActive(StorePanel.Get(), false);
    // Ends the pause that OpenStore may have begun.
    Rz::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    ButtonPressed();
}

void Lumo_StoreManager::UpdateCurrency() {
    // Without a save record both labels show 0.
    const SaveData* save = SaveData::Instance.get();
    HudWidgets::SetText(Coins.Get(), std::to_string(save ? save->Coins : 0));
    // The gem balance changes with purchases too: keep its label true as well.
    HudWidgets::SetText(Gems.Get(), std::to_string(save ? save->Gems : 0));
}

// True when the balance covers the amount, equality included: 500 coins pay for a price of 500,
// 499 do not. No save record, or a currency other than coins and gems, counts as not affordable.
bool Lumo_StoreManager::CurrencyCheck(int amount, CurrencyTypes currency) {
    const SaveData* save = SaveData::Instance.get();
    if (!save) return false;
    switch (currency) {
        case CurrencyTypes::Coins:
            return save->Coins >= amount;
        case CurrencyTypes::Gems:
            return save->Gems >= amount;
        default:
            return false;
    }
}

void Lumo_StoreManager::QueuePurchaseVirtualItem(int id) {
    // Ids are indexes into VirtualItems; one out of range is ignored without a prompt.
    if (id < 0 || id >= static_cast<int>(VirtualItems.size())) return;
    const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
    if (CurrencyCheck(item.ItemToUse.Amount, item.ItemToUse.Currency)) {
        // Set before the prompt is shown, because ShowItemPurchasePrompt reads the id from here.
        tempID = id;
        ShowItemPurchasePrompt(item.Name, std::to_string(item.ItemToUse.Amount),
                               item.ItemToUse.Currency);
    } else {
        ShowDismissPrompt("Uhh Ohh !", std::string("You don't have enough ") +
                                           CurrencyName(item.ItemToUse.Currency) + ".");
    }
}

void Lumo_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                               const std::string& itemPrice,
                                               CurrencyTypes currency) {
    tempCurrency = currency;
    // Each prompt buys the item it names, even when another tap queued a prompt behind it.
    const int id = tempID;
    Rz::Native::ShowAlert(
        "Confirm your purchase",
        "Do you want to buy " + itemName + " for " + itemPrice + " " + CurrencyName(currency) + "?",
        {{"Purchase",
          [this, id] {
              tempID = id;
              PurchaseVirtualItem();
          }}},
        {"Cancel", {}});
}

void Lumo_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
    Rz::Native::ShowAlert(title, message, {}, {"Ok", {}});
}

void Lumo_StoreManager::PurchaseVirtualItem() {
    if (tempID < 0 || tempID >= static_cast<int>(VirtualItems.size())) return;
    // A copy, so the texts and amounts below no longer depend on tempID or the list. Clearing
    // tempID next means a second call without a new confirmation buys nothing.
    const VirtualItem item = VirtualItems[static_cast<size_t>(tempID)];
    tempID = -1;
    // Another purchase may have spent the balance since this prompt was shown: never pay out
    // a reward whose price cannot be taken.
    if (!CurrencyCheck(item.ItemToUse.Amount, item.ItemToUse.Currency)) {
        ShowDismissPrompt("Uhh Ohh !", std::string("You don't have enough ") +
                                           CurrencyName(item.ItemToUse.Currency) + ".");
        return;
    }
    // CurrencyCheck has refused other currencies by now, so one of these two branches takes the
    // price. An item costing 10 gems and giving 500 coins removes 10 gems here and adds 500 coins
    // below.
    if (item.ItemToUse.Currency == CurrencyTypes::Gems)
        SaveData::RemoveGems(item.ItemToUse.Amount);
    else if (item.ItemToUse.Currency == CurrencyTypes::Coins)
        SaveData::RemoveCoins(item.ItemToUse.Amount);
    if (item.ItemToGive.Currency == CurrencyTypes::Gems)
        SaveData::AddGems(item.ItemToGive.Amount);
    else if (item.ItemToGive.Currency == CurrencyTypes::Coins)
        SaveData::AddCoins(item.ItemToGive.Amount);
    ScreenHelpers::PlaySound(SoundType::VirtualItemPurchased);
    ShowDismissPrompt("Item Purchased", item.Name + " has been purchased and " +
                                            std::to_string(item.ItemToGive.Amount) + " " +
                                            CurrencyName(item.ItemToGive.Currency) +
                                            " have been to your inventory.");
    // Comes after both changes, so the labels show the final balances.
    UpdateCurrency();
}

void Lumo_StoreManager::ButtonPressed() {
    ScreenHelpers::PlaySound(SoundType::ButtonPressed);
}
