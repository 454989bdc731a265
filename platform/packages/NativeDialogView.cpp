#include "platform/packages/NativeDialogView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Rz {

namespace {

Ref<NativeDialogView>& Instance() {
    static Ref<NativeDialogView> view;
    return view;
}

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    RectTransform::Of(go);
    return go;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec2 anchor, Vec2 pos, Vec2 box, Color color) {
    GameObject& go = Child(parent, name);
    auto& rt = RectTransform::Of(go);
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = box;
    Text* t = go.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->raycastTarget = false;
    return *t;
}

}  // namespace

NativeDialogView* NativeDialogView::Ensure() {
    if (auto* v = Instance().Get()) return v;
    if (!Engine::TryCurrent()) return nullptr;
    GameObject& go = GameObject::Create("NativeDialogView");
    DontDestroyOnLoad(go);
    return go.AddComponent<NativeDialogView>();
}

void NativeDialogView::Awake() {
    Instance() = Ref<NativeDialogView>(this);
    if (!GetComponent<Canvas>()) GetGameObject().AddComponent<Canvas>()->sortOrder = kSortOrder;
}

void NativeDialogView::LateUpdate() {
    const Native::Alert* alert = Native::ActiveAlert();
    const int id = alert ? alert->id : 0;
    if (id == shown_) return;
    shown_ = id;
    Rebuild();
}

void NativeDialogView::Rebuild() {
    Transform& root = GetTransform();
    for (int i = root.ChildCount() - 1; i >= 0; --i)
        Destroy(root.GetChild(i)->GetGameObject());
    const Native::Alert* alert = Native::ActiveAlert();
    if (!alert) return;

    const Color ink = Color::FromHex("#1F2A36");
    GameObject& backdrop = Child(GetGameObject(), "Alert " + std::to_string(alert->id));
    RectTransform::Of(backdrop).Stretch();
    backdrop.AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);  // modal: takes every touch

    GameObject& card = Child(backdrop, "Card");
    RectTransform::Of(card).sizeDelta = {680, 360};
    Image* bg = card.AddComponent<Image>();
    bg->color = Color::FromHex("#F7F3EA");
    bg->shape = Image::Shape::RoundedRect;
    Label(card, "Title", alert->title, 38, {0.5f, 1.f}, {0, -50}, {620, 56}, ink).bold = true;
    Label(card, "Message", alert->message, 26, {0.5f, 0.5f}, {0, 30}, {620, 130}, ink);

    std::vector<std::pair<std::string, Color>> buttons;
    for (auto& a : alert->actions)
        buttons.push_back({a.label, Color::FromHex("#3BB273")});
    if (!alert->cancel.label.empty())
        buttons.push_back({alert->cancel.label, Color::FromHex("#7D8793")});
    const float width = buttons.size() > 2 ? 180.f : 220.f, gap = 24.f;
    const float total = buttons.size() * width + (buttons.size() - 1) * gap;
    for (size_t i = 0; i < buttons.size(); ++i) {
        GameObject& go = Child(card, buttons[i].first);
        auto& rt = RectTransform::Of(go);
        rt.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        rt.anchoredPosition = {-total / 2 + width / 2 + i * (width + gap), 70};
        rt.sizeDelta = {width, 88};  // touch targets of at least 80 px
        Image* face = go.AddComponent<Image>();
        face->color = buttons[i].second;
        face->shape = Image::Shape::RoundedRect;
        Button* b = go.AddComponent<Button>();
        Label(go, "Label", buttons[i].first, 30, {0.5f, 0.5f}, {0, 0}, {width, 88},
              Color::FromHex("#FFFFFF"))
            .bold = true;
        const std::string label = buttons[i].first;
        b->onClick.AddListener([label] { Native::PressAlertButton(label); });
    }
}

}  // namespace Rz
