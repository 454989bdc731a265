/*
 * Builds interface objects from small steps: Child makes an object with a RectTransform under a
 * parent, Place positions it, and Fill or an added component makes it visible. Label, Card and
 * CaptionButton combine these steps. The returned references must not be used after Clear or
 * Destroy removes the object.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Rz::Widgets {

namespace {

// Puts both anchors at one point, so `size` is the full size, whatever the parent measures.
RectTransform& Place(GameObject& go, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& rt = RectTransform::Of(go);
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

}  // namespace

Canvas& OverlayCanvas(GameObject& go, int sortOrder) {
    // An existing canvas is returned as it is, so `sortOrder` and the settings below reach only a
    // new one.
    Canvas* canvas = go.GetComponent<Canvas>();
    if (canvas) return *canvas;
    canvas = go.AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->matchWidthOrHeight = 0;
    canvas->portraitReferenceResolution = {720, 1280};
    return *canvas;
}

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    RectTransform::Of(go);
    return go;
}

void Clear(GameObject& parent) {
    Transform& root = parent.GetTransform();
    // Counts down so that the remaining indices stay valid even if a destroyed child leaves the
    // list at once.
    for (int i = root.ChildCount() - 1; i >= 0; --i)
        Destroy(root.GetChild(i)->GetGameObject());
}

Image& Fill(GameObject& go, Color color, bool rounded) {
    Image* image = go.AddComponent<Image>();
    image->color = color;
    if (rounded) image->shape = Image::Shape::RoundedRect;
    return *image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec2 anchor, Vec2 pos, Vec2 box, Color color) {
    GameObject& go = Child(parent, name);
    Place(go, anchor, pos, box);
    Text* t = go.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    // As a raycast target the label would lie above its parent and take the touches meant for the
    // button or panel below.
    t->raycastTarget = false;
    return *t;
}

GameObject& Card(GameObject& parent, const std::string& name, Vec2 size, Color color) {
    GameObject& card = Child(parent, name);
    RectTransform::Of(card).sizeDelta = size;
    Fill(card, color, true);
    return card;
}

Button& CaptionButton(GameObject& parent, const std::string& caption, float fontSize, Vec2 anchor,
                      Vec2 pos, Vec2 size, Color color, std::function<void()> onClick) {
    GameObject& go = Child(parent, caption);
    Place(go, anchor, pos, size);
    Fill(go, color, true);
    Button* b = go.AddComponent<Button>();
    Label(go, "Caption", caption, fontSize, {0.5f, 0.5f}, {0, 0}, size).bold = true;
    // The click arrives during input handling; the action runs at once.
    b->onClick.AddListener(std::move(onClick));
    return *b;
}

}  // namespace Rz::Widgets
