/*
 * Turns a world point into a label that flies across the canvas. Show makes the label and stores a
 * Flight with fixed end points, so a counter that moves later is not followed. Update ages the
 * flights, lets Place derive position, size and opacity from the age, and then removes the
 * finished ones.
 */
#include "gameplay/CountPopup.h"

#include <algorithm>

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void CountPopup::Show(Rz::Vec3 from, Rz::GameObject& counter) {
    if (!GameplayPorts::Get().DrawsFrames()) return;
    auto* camera = Rz::Camera::Main();
    auto* target = counter.GetComponent<Rz::RectTransform>();
    if (!camera || !target) return;
    const Rz::Vec3 screen = camera->WorldToScreenPoint(from);
    if (screen.z <= 0) return;  // behind the camera
    auto* canvas = GetComponent<Rz::Canvas>();
    // Screen pixels are divided by this to get canvas units: at a factor of 2, pixel (800, 600)
    // becomes (400, 300).
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;

    Rz::GameObject& label = Rz::GameObject::Create("CountPopup");
    label.GetTransform().SetParent(&GetTransform(), false);
    auto* rect = label.AddComponent<Rz::RectTransform>();
    // Anchored to the lower left corner, from which the flight's points are measured.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->sizeDelta = {120, fontSize * 1.4f};
    auto* t = label.AddComponent<Rz::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->outlineColor = {0, 0, 0, 0.9f};
    t->outlineWidth = 2.5f;
    t->wrap = false;
    Flight f{&label, Rz::Vec2{screen.x, screen.y} / scale, target->ScreenRect().Center() / scale,
             0.f};
    // Placed at once, so the label has its starting position and size before the first Update.
    Place(f);
    flights_.push_back(f);
}

void CountPopup::Place(Flight& f) {
    auto* label = f.label.Get();
    if (!label) return;
    // The floor of 0.01 keeps a `life` of 0 from dividing by zero.
    const float k = std::clamp(f.age / std::max(life, 0.01f), 0.f, 1.f);
    // A hop up from the prop, then an accelerating dash to the counter.
    const float ease = k * k;
    Rz::Vec2 p = f.from + (f.to - f.from) * ease;
    // The hop is 0 at both ends and highest, 60 units, at k = 0.5.
    p.y += 60.f * 4 * k * (1 - k);
    if (auto* rect = label->GetComponent<Rz::RectTransform>()) rect->anchoredPosition = p;
    // Grows from 0.6 to 1.2 by k = 0.15, then shrinks to 0.7 at the end.
    const float size = k < 0.15f ? 0.6f + k / 0.15f * 0.6f : 1.2f - 0.5f * (k - 0.15f) / 0.85f;
    label->GetTransform().SetLocalScale({size, size, 1});
    if (auto* t = label->GetComponent<Rz::Text>()) {
        Rz::Color c = color;
        c.a *= k > 0.8f ? (1 - k) / 0.2f : 1.f;
        t->color = c;
    }
}

void CountPopup::Update() {
    const float dt = Rz::Time::DeltaTime();
    for (Flight& f : flights_) {
        f.age += dt;
        Place(f);
    }
    std::erase_if(flights_, [this](const Flight& f) {
        // A flight whose label is already gone is dropped early.
        if (f.age < life && f.label.Get()) return false;
        if (auto* label = f.label.Get()) Rz::Destroy(*label);
        return true;
    });
}

void CountPopup::OnDestroy() {
    flights_.clear();
}
