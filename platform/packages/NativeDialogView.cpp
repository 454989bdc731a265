/*
 * Keeps one persistent view object whose children mirror the alert at the front of the Native
 * queue. Ensure creates it, Awake registers it and adds the canvas, and LateUpdate compares ids
 * and rebuilds the children when they differ. A button press goes back to Native, which changes
 * the queue, and the next LateUpdate picks that up.
 */
#include "platform/packages/NativeDialogView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/NativeServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace Rz {

namespace {

Ref<NativeDialogView>& Instance() {
    static Ref<NativeDialogView> view;
    return view;
}

}  // namespace

NativeDialogView* NativeDialogView::Ensure() {
    if (auto* v = Instance().Get()) return v;
    // Without a running engine there is nothing to hold the object, so callers must accept null.
    if (!Engine::TryCurrent()) return nullptr;
    GameObject& go = GameObject::Create("NativeDialogView");
    DontDestroyOnLoad(go);
    return go.AddComponent<NativeDialogView>();
}

void NativeDialogView::Awake() {
    Instance() = Ref<NativeDialogView>(this);
    Widgets::OverlayCanvas(GetGameObject(), kSortOrder);
}

void NativeDialogView::LateUpdate() {
    const Native::Alert* alert = Native::ActiveAlert();
    // Alert ids start at 1, which leaves 0 for no alert; shown_ starts at -1, so the first pass
    // rebuilds even with an empty queue.
    const int id = alert ? alert->id : 0;
    if (id == shown_) return;
    shown_ = id;
    Rebuild();
}

void NativeDialogView::Rebuild() {
    Widgets::Clear(GetGameObject());
    const Native::Alert* alert = Native::ActiveAlert();
    if (!alert) return;

    const Color ink = Color::FromHex("#1F2A36");
    GameObject& backdrop = Widgets::Child(GetGameObject(), "Alert " + std::to_string(alert->id));
    RectTransform::Of(backdrop).Stretch();
    Widgets::Fill(backdrop, Color(0, 0, 0, 0.55f));  // modal: takes every touch

    GameObject& card = Widgets::Card(backdrop, "Card", {680, 360}, Color::FromHex("#F7F3EA"));
    Widgets::Label(card, "Title", alert->title, 38, {0.5f, 1.f}, {0, -50}, {620, 56}, ink).bold =
        true;
    Widgets::Label(card, "Message", alert->message, 26, {0.5f, 0.5f}, {0, 30}, {620, 130}, ink);

    std::vector<std::pair<std::string, Color>> buttons;
    for (auto& a : alert->actions)
        buttons.push_back({a.label, Color::FromHex("#3BB273")});
    if (!alert->cancel.label.empty())
        buttons.push_back({alert->cancel.label, Color::FromHex("#7D8793")});
    // The row is centred on the card: two buttons take 2 * 220 + 24 = 464 with centres at -122 and
    // 122, three take 588 with centres at -204, 0 and 204.
    const float width = buttons.size() > 2 ? 180.f : 220.f, gap = 24.f;
    const float total = buttons.size() * width + (buttons.size() - 1) * gap;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The press happens after this function's list is gone, so the callback holds its own copy
        // of the label.
        const std::string label = buttons[i].first;
        // Touch targets of at least 80 px.
        Widgets::CaptionButton(card, label, 30, {0.5f, 0.f},
                               {-total / 2 + width / 2 + i * (width + gap), 70}, {width, 88},
                               buttons[i].second, [label] { Native::PressAlertButton(label); });
    }
}

}  // namespace Rz
