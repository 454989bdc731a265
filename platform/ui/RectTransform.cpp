/*
 * Works out where a UI element lies by composing layouts from the root canvas, or the screen, down
 * to the object. LayoutOf finds the outermost canvas and LayoutUpTo recurses through the parents,
 * calling LayoutIn at each RectTransform. Nothing is cached, so every query walks the hierarchy
 * again and sees the current fields.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace Rz {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 delta = v - OffsetMin();
    // Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, raising
    // the offset by 10 shrinks the size by 10 and shifts the position by 5, so OffsetMax stays the
    // same.
    sizeDelta -= delta;
    anchoredPosition += delta * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 delta = v - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Cleared so that both offsets start at zero; each setter then leaves the other's corner
    // alone.
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

RectPlacement RectTransform::PlacementFor(bool portraitScreen) const {
    if (portraitScreen && portrait) return *portrait;
    return *this;
}

UiLayout RectTransform::LayoutIn(const UiLayout& parent) const {
    const RectPlacement p = PlacementFor(parent.portrait);
    Vec2 psize = parent.Size();
    Vec2 aMin = parent.min + p.anchorMin * psize;
    Vec2 aMax = parent.min + p.anchorMax * psize;
    // For a parent 800 wide, anchors 0.25 and 0.75 span 400, and a sizeDelta of -100 leaves 300. A
    // larger negative delta stops at zero instead of turning the rectangle inside out.
    Vec2 size = glm::max(aMax - aMin + p.sizeDelta, Vec2(0));
    const Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    Vec2 pivotPoint = aMin + (aMax - aMin) * p.pivot + p.anchoredPosition + Vec2(local.x, local.y);
    // The angle is read from where the rotation sends the x axis, so a plain z rotation comes
    // through whole.
    Vec3 right = t.LocalRotation() * Vec3(1, 0, 0);
    float angle = std::atan2(right.y, right.x);
    Vec3 s = t.LocalScale();
    float c = std::cos(angle), sn = std::sin(angle);
    // Column-major: translate(pivotPoint) * rotate(angle) * scale(s).
    glm::mat3 m(c * s.x, sn * s.x, 0, -sn * s.y, c * s.y, 0, pivotPoint.x, pivotPoint.y, 1);
    UiLayout out;
    // The pivot is the local origin, which is why rotation and scale act around it.
    out.min = -size * p.pivot;
    out.max = size * (Vec2(1) - p.pivot);
    out.toScreen = parent.toScreen * m;
    out.portrait = parent.portrait;
    return out;
}

namespace {

// The outermost canvas above (or on) `object`, or nullptr.
const Canvas* RootCanvas(const GameObject& object) {
    const Canvas* root = nullptr;
    // Climbs to the top without stopping early, so an outer canvas replaces a nested one.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

UiLayout ScreenLayout() {
    UiLayout l;
    l.max = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    l.portrait = Canvas::ScreenIsPortrait();
    return l;
}

UiLayout LayoutUpTo(const GameObject& object, const GameObject* rootObject) {
    // The recursion ends at the root canvas, whose own RectTransform is not applied.
    if (&object == rootObject) {
        auto* canvas = object.GetComponent<Canvas>();
        return canvas ? canvas->RootLayout() : ScreenLayout();
    }
    const Transform* parent = object.GetTransform().Parent();
    UiLayout parentLayout =
        parent ? LayoutUpTo(parent->GetGameObject(), rootObject)
               : (rootObject ? rootObject->GetComponent<Canvas>()->RootLayout() : ScreenLayout());
    // An object without a RectTransform hands its parent's layout on unchanged, and its own
    // position and scale have no effect.
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->LayoutIn(parentLayout);
    return parentLayout;
}

}  // namespace

UiLayout RectTransform::LayoutOf(const GameObject& object) {
    const Canvas* root = RootCanvas(object);
    return LayoutUpTo(object, root ? &root->GetGameObject() : nullptr);
}

UiLayout RectTransform::ComputeLayout() const {
    return LayoutOf(GetGameObject());
}

UiRect RectTransform::ScreenRect() const {
    UiLayout l = ComputeLayout();
    Vec2 corners[4] = {l.ToScreen(l.min), l.ToScreen({l.max.x, l.min.y}), l.ToScreen(l.max),
                       l.ToScreen({l.min.x, l.max.y})};
    // Starting from a real corner, not zero, keeps the screen origin out of the bounds.
    UiRect r{corners[0], corners[0]};
    for (auto& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace Rz
