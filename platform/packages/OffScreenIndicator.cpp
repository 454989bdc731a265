/*
 * Each frame the renderer projects the marked objects to the screen, finds an edge position for
 * those out of view and places one circle image for each. Arrows are kept and reused by index, so
 * arrows_ grows to the largest number needed at once. EdgePoint works in pixels, while placement
 * is in canvas units.
 */
#include "platform/packages/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Rz {

Color OffScreenIndicator::StyleColor(const std::string& style) {
    if (style == "tornado") return Color(0.88f, 0.32f, 0.29f, 0.95f);
    if (style == "car") return Color(0.95f, 0.66f, 0.23f, 0.95f);
    if (style == "objective") return Color(0.23f, 0.70f, 0.45f, 0.95f);
    return Color(1, 1, 1, 0.95f);
}

// Scales the line from the centre to the point until it meets a frame inset by edge. On a 1000 x
// 600 screen with edge 50, the point (1500, 300) gives d = (1000, 0), a factor of 450 / 1000 =
// 0.45 and out = (950, 300). out is left unset when the result is false.
bool OffScreenIndicatorRenderer::EdgePoint(Vec3 screen, Vec2 size, float edge, Vec2& out) {
    const Vec2 centre = size * 0.5f;
    Vec2 p{screen.x, screen.y};
    const bool behind = screen.z < 0;
    if (!behind && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y) return false;
    Vec2 d = p - centre;
    if (behind) d = -d;  // a point behind the camera projects mirrored
    // A point at the very centre behind the camera has no direction, so one is chosen to avoid an
    // arrow in mid-screen.
    if (glm::length(d) < 1e-3f) d = {0, -1};
    const Vec2 half = centre - Vec2(edge);
    // An axis with almost no offset gets a huge factor instead of a division by zero, so the other
    // axis decides in min.
    const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    out = centre + d * std::min(sx, sy);
    return true;
}

GameObject& OffScreenIndicatorRenderer::Arrow(int index) {
    // Appends until index exists, or refills its slot when the arrow there has been destroyed.
    while (static_cast<int>(arrows_.size()) <= index || !arrows_[static_cast<size_t>(index)]) {
        GameObject& a = GameObject::Create("IndicatorArrow");
        a.GetTransform().SetParent(&GetTransform(), false);
        auto& rt = RectTransform::Of(a);
        // Anchored to the parent's corner at (0, 0), so anchoredPosition can take a screen
        // position directly once it is divided by the scale.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0.5f, 0.5f};
        auto* image = a.AddComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->raycastTarget = false;
        if (static_cast<int>(arrows_.size()) > index)
            arrows_[static_cast<size_t>(index)] = Ref<GameObject>(a);
        else
            arrows_.emplace_back(&a);
    }
    return *arrows_[static_cast<size_t>(index)];
}

void OffScreenIndicatorRenderer::LateUpdate() {
    Camera* cam = camera ? camera->GetComponent<Camera>() : Camera::Main();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    // The lower bound keeps the division by scale below finite.
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.f;
    const Vec2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    shown_ = 0;
    if (cam) {
        for (OffScreenIndicator* target : FindObjectsOfType<OffScreenIndicator>()) {
            if (!target->IsActiveAndEnabled()) continue;
            Vec2 at;
            // The margin is turned into pixels here and the result back into units: at scale 2, a
            // margin of 48 is 96 pixels, which becomes 48 again.
            if (!EdgePoint(cam->WorldToScreenPoint(target->GetTransform().Position()), size,
                           margin * scale, at))
                continue;
            GameObject& arrow = Arrow(shown_++);
            auto& rt = RectTransform::Of(arrow);
            rt.anchoredPosition = at / scale;
            rt.sizeDelta = {arrowSize, arrowSize};
            arrow.GetComponent<Image>()->color = OffScreenIndicator::StyleColor(target->style);
            arrow.SetActive(true);
        }
    }
    // Hides arrows left from a busier frame; without a camera shown_ is 0, so all of them go off.
    for (size_t i = static_cast<size_t>(shown_); i < arrows_.size(); ++i)
        if (arrows_[i]) arrows_[i]->SetActive(false);
}

}  // namespace Rz
