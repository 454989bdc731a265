#pragma once
// The store of virtual items, alive from its first scene to the end of the run: each item
// costs an amount of one currency and gives an amount of a currency. A tap asks for
// confirmation in a native alert, then the amounts are exchanged and the result reported.

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "interfaces/IStoreService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

using VornikInteractive::Lumo::Generic::CurrencyTypes;

struct CurrencyData {
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int Amount = 0;
    CurrencyData() = default;
    CurrencyData(CurrencyTypes currency, int amount) : Currency(currency), Amount(amount) {}
    template <class V>
    void Fields(V& v) {
        v("Currency", Currency);
        v("Amount", Amount);
    }
};

struct VirtualItem {
    std::string Name;
    std::string Description;
    Rz::Color Icon = Rz::Color::FromHex("#F2C43B");  // we draw no sprites: the icon's colour
    CurrencyData ItemToUse;
    CurrencyData ItemToGive;
    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Description", Description);
        v("Icon", Icon);
        v("ItemToUse", ItemToUse);
        v("ItemToGive", ItemToGive);
    }
};

// The label and icon references of an item button.
struct ButtonUI {
    Rz::Ref<Rz::GameObject> Name, Price, discription, Icon;
    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Price", Price);
        v("discription", discription);
        v("Icon", Icon);
    }
};

class Lumo_StoreButton : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_StoreButton)
    ButtonUI UIReferences;
    VirtualItem virtualData;
    template <class V>
    void Fields(V& v) {
        v("UIReferences", UIReferences);
    }
    void Initialize(const VirtualItem& data);
};

class Lumo_StoreManager : public Rz::Behaviour, public Game::IStoreService {
    RZ_COMPONENT(Lumo_StoreManager)

    static Lumo_StoreManager* Instance();

    bool isInitialized = false;
    std::vector<VirtualItem> VirtualItems;
    // The item button template (a child of the store, inactive) and where buttons go.
    Rz::Ref<Rz::GameObject> ButtonTemplate;
    Rz::Ref<Rz::GameObject> VirtualButtonContainer;
    Rz::Ref<Rz::GameObject> StorePanel;
    Rz::Ref<Rz::GameObject> Coins;
    Rz::Ref<Rz::GameObject> Gems;
    std::vector<Rz::Ref<Lumo_StoreButton>> VirtualButtons;
    int tempID = -1;
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;

    template <class V>
    void Fields(V& v) {
        v("VirtualItems", VirtualItems);
        v("ButtonTemplate", ButtonTemplate);
        v("VirtualButtonContainer", VirtualButtonContainer);
        v("StorePanel", StorePanel);
        v("Coins", Coins);
        v("Gems", Gems);
    }
    static void Methods(Rz::MethodTable<Lumo_StoreManager>& m);

    // The first store becomes the game's store service (a level opens it through that).
    void Awake() override;
    void OnDestroy() override;
    void OpenStore(bool StopTime) override;
    void CloseStore();
    void UpdateCurrency();
    void QueuePurchaseVirtualItem(int id);
    static bool CurrencyCheck(int amount, CurrencyTypes currency);
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                CurrencyTypes currency);
    void ShowDismissPrompt(const std::string& title, const std::string& message);
    void PurchaseVirtualItem();
    void ButtonPressed();
    bool IsOpen() const;

  private:
    void BuildButtons();
};

// The CurrencyTypes member name ("Coins", "Other", "Gems").
const char* CurrencyName(CurrencyTypes currency);
